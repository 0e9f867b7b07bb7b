package com.tolbin.appwarp;

import java.io.IOException;
import java.nio.channels.FileLock;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.Random;
import java.util.concurrent.Executors;
import java.util.concurrent.ScheduledExecutorService;
import java.util.concurrent.TimeUnit;

/**
 * The game's multiplayer manager: finds an opponent, keeps the five-round match and its turns
 * and reports scores. The game calls {@link #openAppWarp}, {@link #openFacebook} and {@link
 * #updateScore}, and hears of every new turn state through {@link #nativeStartMPGame}.
 *
 * <p>With a match service configured (the system property {@code pitcrew.server}, which the
 * desktop game's {@code --server URL} sets, else the environment variable {@code
 * PITCREW_SERVER}), matches are real ones against other players through the game's own service
 * (see {@link ServiceClient}): a random opponent from its queue, a friend by invite code (the
 * friends button creates an invite, or joins the one named by {@code pitcrew.join} / {@code
 * PITCREW_JOIN}, which {@code --join CODE} sets). Each round's replay, which the game writes
 * beside its settings as {@code multiplayer-round.replay}, is sent with its score.
 *
 * <p>Without one, the match is played locally against an offline opponent: a random player is "Speedy Sam", a friend is picked from a small
 * list. The match is kept in a file so it survives restarts: the system property {@code
 * pitcrew.matchFile}, else the environment variable {@code PITCREW_MATCH_FILE}, else {@code
 * match.properties} beside the game's settings file (see {@link #matchFile}). After the
 * local player's score, the opponent plays the same round a moment later ({@code
 * pitcrew.opponentDelayMs}, 1500 by default). When both have played five rounds the match is
 * over; the next request for an opponent starts a new one, and so does asking for the other
 * kind of opponent than the stored match's.
 *
 * <p>All turn states are delivered from the manager's own thread, never from the caller's, in
 * the order they were made. Its messages go to the game's log.
 */
public final class AppWarpManager {
    /** Hears what the manager is told and what it reports; for hosts that watch a match. */
    public interface Listener {
        void scoreReported(String user, String score);

        void turnStateDelivered(String[] parameters);
    }

    private static final String LOCAL_ID = "local-player";
    private static final long DEFAULT_OPPONENT_DELAY_MS = 1500;

    private static final ScheduledExecutorService worker =
            Executors.newSingleThreadScheduledExecutor(task -> {
                Thread thread = new Thread(task, "appwarp-match");
                thread.setDaemon(true);
                return thread;
            });
    private static final Random random = newRandom();

    // Guarded by AppWarpManager.class.
    private static ServiceClient serviceClient;
    private static boolean serviceChecked;
    private static LocalMatch match;
    private static boolean matchLoaded;
    private static volatile Listener listener;
    // Touched by the worker thread only.
    private static boolean gameMissingLogged;
    private static volatile boolean gameLogMissing;

    private AppWarpManager() {}

    /** Starts or resumes a match against a random opponent. */
    public static void openAppWarp() {
        ServiceClient online = service();
        if (online != null) {
            online.open(ServiceClient.Wanted.RANDOM);
            return;
        }
        open(LocalMatch.KIND_RANDOM);
    }

    /** Starts or resumes a match against one of the player's friends. */
    public static void openFacebook() {
        ServiceClient online = service();
        if (online != null) {
            online.open(ServiceClient.Wanted.FRIEND);
            return;
        }
        open(LocalMatch.KIND_FRIENDS);
    }

    /** The local player's result for the current turn: {@code score} is the turn's time text. */
    public static void updateScore(String user, String score) {
        Listener watcher = listener;
        if (watcher != null) watcher.scoreReported(user, score);
        // A round's score is stored and shown as text; without one there is nothing to keep.
        if (score == null) {
            log("score ignored: it is null, not a time text");
            return;
        }
        ServiceClient online = service();
        if (online != null) {
            online.score(score);
            return;
        }
        synchronized (AppWarpManager.class) {
            LocalMatch current = currentMatch();
            if (current == null || !current.localToPlay()) {
                log("score " + score + " ignored: it is not the local player's turn");
                return;
            }
            if (!current.recordLocal(score)) log("score " + score + " ignored: no round left");
            save(current);
            publish(current);
        }
    }

    public static void setListener(Listener watcher) {
        listener = watcher;
    }

    /**
     * A new turn state for the game, parameters in this order: local id, opponent id, the local
     * scores of rounds 1 to 5, the opponent's scores of rounds 1 to 5, the turn holder's id, the
     * local display name, the opponent's display name. Unplayed rounds are "0"; the turn holder
     * equals the local id exactly when the local player may play.
     */
    static native void nativeStartMPGame(String localId, String opponentId, String own1,
            String own2, String own3, String own4, String own5, String opp1, String opp2,
            String opp3, String opp4, String opp5, String turn, String localName,
            String opponentName);

    private static void open(String kind) {
        synchronized (AppWarpManager.class) {
            LocalMatch current = currentMatch();
            if (current == null || current.isOver() || !current.kind.equals(kind)) {
                current = newMatch(kind);
                log("new match against " + current.opponentName);
                save(current);
            }
            match = current;
            // Left off in the middle of the opponent's turn (the game was closed): it plays now.
            publish(current);
        }
    }

    /**
     * Hands the game the match as it is now, and lets the opponent play when it is its turn.
     * Called with the class lock held: states are queued on the one worker thread in the
     * order they were made, so the game never hears an older state after a newer one.
     */
    private static void publish(LocalMatch current) {
        String[] state = current.parameters();
        worker.execute(logged("delivering a turn state", () -> deliver(state)));
        if (current.opponentToPlay()) scheduleOpponent();
    }

    /** {@code task}, with whatever it throws said in one log line instead of lost. */
    static Runnable logged(String what, Runnable task) {
        return () -> {
            try {
                task.run();
            } catch (Throwable thrown) {
                log(what + " failed: " + thrown);
            }
        };
    }

    /** The client of the configured match service, or null to play offline. */
    private static synchronized ServiceClient service() {
        if (!serviceChecked) {
            serviceChecked = true;
            String url = setting("pitcrew.server", "PITCREW_SERVER");
            if (url != null) {
                Path file = matchFile();
                // Where the game writes a round's replay: beside its settings.
                String dataDir = System.getProperty("pitcrew.dataDir");
                Path replay = dataDir != null && !dataDir.isEmpty()
                        ? Paths.get(dataDir, "multiplayer-round.replay")
                        : file.resolveSibling("multiplayer-round.replay");
                log("playing through the match service at " + url);
                serviceClient = new ServiceClient(url,
                        file.resolveSibling("service-" + file.getFileName()), replay,
                        System.getProperty("pitcrew.playerName", "Player"),
                        setting("pitcrew.join", "PITCREW_JOIN"), AppWarpManager::deliverNow);
            }
        }
        return serviceClient;
    }

    /** The system property {@code property}, else the environment variable; null when unset. */
    private static String setting(String property, String variable) {
        String value = System.getProperty(property);
        if (value == null || value.isEmpty()) value = System.getenv(variable);
        return value == null || value.isEmpty() ? null : value;
    }

    /** Delivers a turn state from the calling thread (the service client's own). */
    private static void deliverNow(String[] p) {
        deliver(p);
    }

    private static LocalMatch newMatch(String kind) {
        OfflineOpponent opponent = kind.equals(LocalMatch.KIND_FRIENDS)
                ? OfflineOpponent.pickFriend(random)
                : OfflineOpponent.RANDOM_PLAYER;
        String localName = System.getProperty("pitcrew.playerName", "You");
        return new LocalMatch(kind, LOCAL_ID, localName, opponent.id, opponent.name);
    }

    private static void scheduleOpponent() {
        long delay = Long.getLong("pitcrew.opponentDelayMs", DEFAULT_OPPONENT_DELAY_MS);
        worker.schedule(logged("the opponent's turn", AppWarpManager::opponentPlays), delay,
                TimeUnit.MILLISECONDS);
    }

    private static void opponentPlays() {
        synchronized (AppWarpManager.class) {
            LocalMatch current = currentMatch();
            if (current == null || !current.opponentToPlay()) return;
            OfflineOpponent opponent =
                    OfflineOpponent.forMatch(current.opponentId, current.opponentName);
            current.recordOpponent(opponent.playRound(random));
            save(current);
            if (current.isOver()) log("match against " + current.opponentName + " is over");
            publish(current);
        }
    }

    private static void deliver(String[] p) {
        Listener watcher = listener;
        if (watcher != null) watcher.turnStateDelivered(p.clone());
        try {
            nativeStartMPGame(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8], p[9], p[10],
                    p[11], p[12], p[13], p[14]);
        } catch (UnsatisfiedLinkError e) {
            if (!gameMissingLogged) log("no game library loaded: turn states go nowhere");
            gameMissingLogged = true;
        }
    }

    // Caller holds the class lock.
    private static LocalMatch currentMatch() {
        if (!matchLoaded) {
            matchLoaded = true;
            Path file = matchFile();
            FileLock held = null;
            try {
                held = LocalMatch.lock(file);
            } catch (IOException | RuntimeException e) {
                log("match " + file + ": cannot take its lock (" + e + ")");
            }
            // A temporary file is stale only while no copy can be saving: without the lock,
            // they stay. The match itself is renamed into place whole, so it can be read.
            if (held != null) {
                LocalMatch.removeStaleTemporaries(file);
            } else {
                log("match " + file + ": another copy of the game keeps its lock; its "
                        + "temporary files are left alone");
            }
            try {
                match = LocalMatch.load(file);
            } catch (IOException | RuntimeException e) {
                // Kept for whoever wants to look at it; the new match never writes over it.
                log("match " + file + ": " + e.getMessage() + "; " + LocalMatch.moveAside(file)
                        + ", a new match starts");
            } finally {
                closeQuietly(held);
            }
        }
        return match;
    }

    private static void closeQuietly(FileLock held) {
        if (held == null) return;
        try {
            held.channel().close();
        } catch (IOException e) {
            // Closing lets go of the lock in any case.
        }
    }

    private static void save(LocalMatch current) {
        try {
            current.saveLocked(matchFile());
        } catch (IOException | RuntimeException e) {
            log("match " + matchFile() + ": not saved (" + e + ")");
        }
    }

    /**
     * The system property {@code pitcrew.matchFile}, else {@code PITCREW_MATCH_FILE}, else
     * {@code match.properties} in the folder of the game's settings file (the property {@code
     * pitcrew.dataDir}, which the game sets), else in {@code $XDG_DATA_HOME/pitcrew}.
     */
    private static Path matchFile() {
        String path = System.getProperty("pitcrew.matchFile");
        if (path == null || path.isEmpty()) path = System.getenv("PITCREW_MATCH_FILE");
        if (path != null && !path.isEmpty()) return Paths.get(path);
        String dataDir = System.getProperty("pitcrew.dataDir");
        if (dataDir != null && !dataDir.isEmpty()) return Paths.get(dataDir, "match.properties");
        String dataHome = System.getenv("XDG_DATA_HOME");
        Path base = dataHome != null && !dataHome.isEmpty()
                ? Paths.get(dataHome)
                : Paths.get(System.getProperty("user.home"), ".local", "share");
        return base.resolve("pitcrew").resolve("match.properties");
    }

    private static Random newRandom() {
        Long seed = Long.getLong("pitcrew.opponentSeed");
        return seed != null ? new Random(seed) : new Random();
    }

    /** Writes one line to the game's log (standard error when no game library is loaded). */
    static void log(String line) {
        String text = "AppWarpManager: " + line;
        if (!gameLogMissing) {
            try {
                nativeLog(text);
                return;
            } catch (UnsatisfiedLinkError e) {
                gameLogMissing = true;
            }
        }
        System.err.println(text);
    }

    /** One line for the game's own log. */
    static native void nativeLog(String line);

    /**
     * The manager's word on the match beside its turn states, for the match screen: {@code
     * kind} "searching", "invite" (detail: the code), "joining" (the code), "offline",
     * "online", "message" (a short sentence), "result" ("you", "opponent" or "none") or
     * "clear".
     */
    static native void nativeMatchNotice(String kind, String detail);

    private static volatile boolean gameNoticesMissing;

    /** Tells the game {@code kind}/{@code detail}; nothing when no game library is loaded. */
    static void notice(String kind, String detail) {
        if (gameNoticesMissing) return;
        try {
            nativeMatchNotice(kind, detail == null ? "" : detail);
        } catch (UnsatisfiedLinkError e) {
            gameNoticesMissing = true;
        }
    }
}
