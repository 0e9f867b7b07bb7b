package com.tolbin.pitcrew.test;

import com.tolbin.appwarp.AppWarpManager;
import java.io.ByteArrayOutputStream;
import java.io.PrintStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.List;
import java.util.Properties;
import java.util.concurrent.CopyOnWriteArrayList;

/**
 * The multiplayer manager on its own, without the game library, through its public calls: its
 * match file (damaged, with leftovers beside it), a null score, the order in which turn states
 * arrive while the opponent plays at once, and failures inside its worker's tasks.
 *
 * <p>Run from source: {@code java -cp <java-classes> ManagerCheck.java <work dir>}. Prints one
 * line per failed check and exits 0 when all pass, 1 otherwise.
 */
public final class ManagerCheck {
    private static final long PATIENCE_MS = 20_000;

    private final List<String[]> delivered = new CopyOnWriteArrayList<>();
    private final List<String> failures = new ArrayList<>();
    private final ByteArrayOutputStream logged = new ByteArrayOutputStream();
    private final Path work;
    private final Path matchFile;

    private ManagerCheck(Path work) {
        this.work = work;
        matchFile = work.resolve("match.properties");
    }

    public static void main(String[] args) throws Exception {
        Path work = Paths.get(args[0]);
        Files.createDirectories(work);
        ManagerCheck check = new ManagerCheck(work);
        // Without the game library the manager's log lines go to standard error.
        PrintStream original = System.err;
        System.setErr(new PrintStream(check.logged, true, StandardCharsets.UTF_8));
        System.setProperty("pitcrew.matchFile", check.matchFile.toString());
        System.setProperty("pitcrew.opponentDelayMs", "0");
        AppWarpManager.setListener(new AppWarpManager.Listener() {
            @Override
            public void scoreReported(String user, String score) {}

            @Override
            public void turnStateDelivered(String[] parameters) {
                check.delivered.add(parameters);
            }
        });
        try {
            check.damagedMatchFileIsKeptAside();
            check.aNullScoreIsRefusedAndSavingGoesOn();
            check.statesArriveInTheOrderTheyWereMade();
            check.aFailingTaskIsLoggedOnce();
        } finally {
            System.setErr(original);
        }
        System.err.print(check.log());
        for (String failure : check.failures) System.out.println("ManagerCheck: " + failure);
        System.out.println(check.failures.isEmpty() ? "ManagerCheck: all checks passed"
                                                    : "ManagerCheck: checks failed");
        System.exit(check.failures.isEmpty() ? 0 : 1);
    }

    private void damagedMatchFileIsKeptAside() throws Exception {
        String damaged = "kind=random\nlocalId=local-player\n";
        Files.writeString(matchFile, damaged);
        Path leftover = work.resolve(".match.properties.tmp-4711");
        Path mine = work.resolve("match.properties.bak");
        Files.writeString(leftover, "half a match");
        Files.writeString(mine, "the player's own copy");
        AppWarpManager.openAppWarp();
        awaitDeliveries(1);
        Path aside = work.resolve("match.properties.corrupt");
        expect(Files.exists(aside) && Files.readString(aside).equals(damaged),
                "the damaged match file is kept aside unchanged as " + aside);
        expect(!Files.exists(leftover), "a leftover temporary file is removed");
        expect(Files.exists(mine), "a file of the player's beside it stays");
        expect(stored().getProperty("opponentName") != null, "the new match is saved");
        expect(log().contains("match " + matchFile + ": no localName; moved to " + aside),
                "the log names the file and what became of it");
    }

    private void aNullScoreIsRefusedAndSavingGoesOn() throws Exception {
        int before = delivered.size();
        try {
            AppWarpManager.updateScore("usr", null);
        } catch (RuntimeException e) {
            failures.add("a null score threw " + e);
        }
        expect(log().contains("score ignored: it is null"), "a null score is named in the log");
        AppWarpManager.updateScore("usr", "  40.000");
        awaitDeliveries(before + 1);
        expect("  40.000".equals(stored().getProperty("own1")), "the next score is saved");
    }

    private void statesArriveInTheOrderTheyWereMade() throws Exception {
        for (int match = 0; match < 40; match++) {
            // The other kind of opponent than the last match's: a new match.
            boolean friends = match % 2 == 1;
            Runnable open = friends ? AppWarpManager::openFacebook : AppWarpManager::openAppWarp;
            int before = delivered.size();
            open.run();
            awaitDeliveries(before + 1);
            for (int round = 0; round < 5; round++) {
                before = delivered.size();
                AppWarpManager.updateScore("usr", "  4" + round + ".000");
                // Asked again while the opponent plays its round on the manager's thread.
                open.run();
                awaitOpponentDone(before);
            }
        }
        Thread.sleep(100);
        // Within a match the rounds played only grow; a new match starts again from none.
        int last = 0;
        for (String[] state : delivered) {
            int played = 0;
            for (int i = 2; i < 12; i++) played += "0".equals(state[i]) ? 0 : 1;
            if (played < last && played != 0) {
                failures.add("a state with " + played + " rounds played came after one with "
                        + last);
                return;
            }
            last = played;
        }
    }

    private void aFailingTaskIsLoggedOnce() throws Exception {
        int before = count(log(), "failed: java.lang.IllegalStateException: listener broke");
        AppWarpManager.setListener(new AppWarpManager.Listener() {
            @Override
            public void scoreReported(String user, String score) {}

            @Override
            public void turnStateDelivered(String[] parameters) {
                throw new IllegalStateException("listener broke");
            }
        });
        AppWarpManager.openAppWarp();  // another kind: a new match, delivered at once
        long giveUp = System.currentTimeMillis() + PATIENCE_MS;
        while (count(log(), "listener broke") == before && System.currentTimeMillis() < giveUp)
            Thread.sleep(5);
        Thread.sleep(100);
        expect(count(log(), "AppWarpManager: delivering a turn state failed: "
                       + "java.lang.IllegalStateException: listener broke")
                        == before + 1,
                "a task that throws is one log line saying what happened");
    }

    private Properties stored() throws Exception {
        Properties p = new Properties();
        try (var in = Files.newInputStream(matchFile)) {
            p.load(in);
        }
        return p;
    }

    private void awaitDeliveries(int count) throws InterruptedException {
        long giveUp = System.currentTimeMillis() + PATIENCE_MS;
        while (delivered.size() < count && System.currentTimeMillis() < giveUp) Thread.sleep(1);
        if (delivered.size() < count)
            failures.add("waited for " + count + " turn states, got " + delivered.size());
    }

    // Until a state after the first `from` ones says the opponent has played.
    private void awaitOpponentDone(int from) throws InterruptedException {
        long giveUp = System.currentTimeMillis() + PATIENCE_MS;
        while (System.currentTimeMillis() < giveUp) {
            for (int i = from; i < delivered.size(); i++) {
                String[] state = delivered.get(i);
                if (!state[12].equals(state[1])) return;
            }
            Thread.sleep(1);
        }
        failures.add("the opponent never played");
    }

    private String log() {
        return logged.toString(StandardCharsets.UTF_8);
    }

    private static int count(String text, String part) {
        int n = 0;
        for (int at = text.indexOf(part); at >= 0; at = text.indexOf(part, at + 1)) n++;
        return n;
    }

    private void expect(boolean ok, String what) {
        if (!ok) failures.add(what);
    }
}
