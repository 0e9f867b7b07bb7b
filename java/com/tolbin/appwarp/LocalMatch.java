package com.tolbin.appwarp;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.nio.ByteBuffer;
import java.nio.channels.FileChannel;
import java.nio.channels.FileLock;
import java.nio.channels.OverlappingFileLockException;
import java.nio.file.DirectoryStream;
import java.nio.file.Files;
import java.nio.file.LinkOption;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.nio.file.StandardOpenOption;
import java.util.Arrays;
import java.util.Properties;

/**
 * One five-round match and the file it is kept in. The local player plays each round first,
 * then the opponent; when both have five scores nobody holds the turn any more.
 */
final class LocalMatch {
    static final int ROUNDS = 5;
    /** The score of a round not yet played. */
    static final String UNPLAYED = "0";
    /** The turn holder of a finished match: matches neither player. */
    static final String NOBODY = "none";
    static final String KIND_RANDOM = "random";
    static final String KIND_FRIENDS = "friends";

    final String kind;
    final String localId;
    final String localName;
    final String opponentId;
    final String opponentName;
    private final String[] own = new String[ROUNDS];
    private final String[] opp = new String[ROUNDS];
    private String turn;

    LocalMatch(String kind, String localId, String localName, String opponentId,
            String opponentName) {
        this.kind = kind;
        this.localId = localId;
        this.localName = localName;
        this.opponentId = opponentId;
        this.opponentName = opponentName;
        Arrays.fill(own, UNPLAYED);
        Arrays.fill(opp, UNPLAYED);
        turn = localId;
    }

    boolean localToPlay() {
        return turn.equals(localId);
    }

    boolean opponentToPlay() {
        return turn.equals(opponentId);
    }

    boolean isOver() {
        return !localToPlay() && !opponentToPlay();
    }

    /**
     * The local player's score of the round being played; the turn passes to the opponent.
     * False, ending the match, when every round is played already (a hand-edited file).
     */
    boolean recordLocal(String score) {
        int round = firstUnplayed(own);
        if (round < 0) {
            turn = NOBODY;
            return false;
        }
        own[round] = score;
        turn = opponentId;
        return true;
    }

    /** The opponent's score of the same round; the turn comes back unless the match is over. */
    boolean recordOpponent(String score) {
        int round = firstUnplayed(opp);
        if (round >= 0) opp[round] = score;
        turn = firstUnplayed(own) >= 0 ? localId : NOBODY;
        return round >= 0;
    }

    /** The fifteen strings of the turn-state callback, in its parameter order. */
    String[] parameters() {
        String[] p = new String[15];
        p[0] = localId;
        p[1] = opponentId;
        System.arraycopy(own, 0, p, 2, ROUNDS);
        System.arraycopy(opp, 0, p, 7, ROUNDS);
        p[12] = turn;
        p[13] = localName;
        p[14] = opponentName;
        return p;
    }

    private static int firstUnplayed(String[] scores) {
        for (int i = 0; i < scores.length; i++) {
            if (UNPLAYED.equals(scores[i])) return i;
        }
        return -1;
    }

    /** Saves the match to {@code file} atomically (see {@link #writeAtomically}). */
    void save(Path file) throws IOException {
        Properties p = new Properties();
        p.setProperty("kind", kind);
        p.setProperty("localId", localId);
        p.setProperty("localName", localName);
        p.setProperty("opponentId", opponentId);
        p.setProperty("opponentName", opponentName);
        p.setProperty("turn", turn);
        for (int i = 0; i < ROUNDS; i++) {
            p.setProperty("own" + (i + 1), own[i]);
            p.setProperty("opp" + (i + 1), opp[i]);
        }
        ByteArrayOutputStream text = new ByteArrayOutputStream();
        p.store(text, "Pit Crew match");
        writeAtomically(file, text.toByteArray());
    }

    /**
     * Writes {@code bytes} to a temporary file, syncs it and renames it over {@code file} (then
     * syncs the folder), so a crash or a power cut leaves the old content or the new, never a
     * torn file.
     */
    static void writeAtomically(Path file, byte[] bytes) throws IOException {
        Path dir = file.toAbsolutePath().getParent();
        Files.createDirectories(dir);
        Path temporary = Files.createTempFile(dir, temporaryPrefix(file), "");
        try {
            try (FileChannel out = FileChannel.open(temporary, StandardOpenOption.WRITE)) {
                ByteBuffer buffer = ByteBuffer.wrap(bytes);
                while (buffer.hasRemaining()) out.write(buffer);
                out.force(true);
            }
            Files.move(temporary, file, StandardCopyOption.REPLACE_EXISTING,
                    StandardCopyOption.ATOMIC_MOVE);
        } catch (IOException | RuntimeException e) {
            Files.deleteIfExists(temporary);
            throw e;
        }
        // The rename is durable only once the folder is synced (Linux allows it on a folder).
        try (FileChannel folder = FileChannel.open(dir, StandardOpenOption.READ)) {
            folder.force(true);
        } catch (IOException e) {
            // Not every system lets a folder be opened; the file itself is synced.
        }
    }

    /** How long a copy waits for another copy to let go of the match file's lock. */
    static final long LOCK_PATIENCE_MS = 2000;

    /**
     * Copies of the game that share a match file take turns with it: each holds this lock (on
     * a hidden file beside it, ".NAME.lock") while it removes stale temporaries, loads or
     * saves, so that no copy removes the temporary file of another copy's save under way.
     * Null when another copy kept it for {@link #LOCK_PATIENCE_MS}; closing it lets go.
     */
    static FileLock lock(Path file) throws IOException {
        Path dir = file.toAbsolutePath().getParent();
        Files.createDirectories(dir);
        FileChannel channel = FileChannel.open(dir.resolve("." + file.getFileName() + ".lock"),
                StandardOpenOption.CREATE, StandardOpenOption.WRITE);
        long giveUp = System.nanoTime() + LOCK_PATIENCE_MS * 1_000_000L;
        try {
            while (true) {
                FileLock held;
                try {
                    held = channel.tryLock();
                } catch (OverlappingFileLockException e) {
                    held = null;  // another thread of this machine has it
                }
                if (held != null) return held;
                if (System.nanoTime() >= giveUp) break;
                Thread.sleep(10);
            }
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
        channel.close();
        return null;
    }

    /** Like {@link #save} under {@link #lock}; refuses when another copy keeps the lock. */
    void saveLocked(Path file) throws IOException {
        FileLock held = lock(file);
        if (held == null) throw new IOException("another copy of the game keeps its lock");
        try (FileChannel channel = held.channel()) {
            save(file);
        }
    }

    /** A save's temporary file: hidden, named after the file, a name no person would pick. */
    private static String temporaryPrefix(Path file) {
        return "." + file.getFileName() + ".tmp-";
    }

    /** Removes the temporary files saves cut short by a crash left beside {@code file}. */
    static void removeStaleTemporaries(Path file) {
        Path dir = file.toAbsolutePath().getParent();
        if (dir == null || !Files.isDirectory(dir)) return;
        try (DirectoryStream<Path> temporaries =
                        Files.newDirectoryStream(dir, temporaryPrefix(file) + "*")) {
            for (Path temporary : temporaries) {
                if (Files.isRegularFile(temporary, LinkOption.NOFOLLOW_LINKS))
                    Files.deleteIfExists(temporary);
            }
        } catch (IOException | RuntimeException e) {
            AppWarpManager.log("match " + file + ": its old temporary files stay (" + e + ")");
        }
    }

    /** Moves a damaged {@code file} to the first free "file.corrupt[.N]"; says where. */
    static String moveAside(Path file) {
        Path aside = file.resolveSibling(file.getFileName() + ".corrupt");
        for (int n = 1; Files.exists(aside, LinkOption.NOFOLLOW_LINKS); n++)
            aside = file.resolveSibling(file.getFileName() + ".corrupt." + n);
        try {
            Files.move(file, aside);
            return "moved to " + aside;
        } catch (IOException | RuntimeException e) {
            return "could not be moved aside (" + e + ")";
        }
    }

    /** The stored match, or null when there is none or the file cannot be read. */
    static LocalMatch load(Path file) throws IOException {
        if (!Files.exists(file)) return null;
        Properties p = new Properties();
        try (InputStream in = Files.newInputStream(file)) {
            p.load(in);
        }
        String[] names = {"kind", "localId", "localName", "opponentId", "opponentName", "turn"};
        for (String name : names) {
            if (p.getProperty(name) == null) throw new IOException("no " + name);
        }
        LocalMatch match = new LocalMatch(p.getProperty("kind"), p.getProperty("localId"),
                p.getProperty("localName"), p.getProperty("opponentId"),
                p.getProperty("opponentName"));
        match.turn = p.getProperty("turn");
        for (int i = 0; i < ROUNDS; i++) {
            match.own[i] = p.getProperty("own" + (i + 1), UNPLAYED);
            match.opp[i] = p.getProperty("opp" + (i + 1), UNPLAYED);
        }
        return match;
    }
}
