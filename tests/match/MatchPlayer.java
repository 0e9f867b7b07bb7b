package com.tolbin.pitcrew.test;

import com.tolbin.appwarp.AppWarpManager;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.Locale;
import java.util.concurrent.BlockingQueue;
import java.util.concurrent.LinkedBlockingQueue;
import java.util.concurrent.TimeUnit;

/**
 * One player of a real match through the match service, in a Java machine of its own: the
 * multiplayer manager exactly as the game drives it (its three calls, its turn states), with
 * each round's replay written where the game writes it. For the service's stand-in verifier
 * (tests only) a replay is the JSON it takes at its word.
 *
 * <p>{@code java -cp <java-classes> MatchPlayer.java SERVER WORK NAME random|invite|join:CODE
 * MILLIS...}: plays one round per MILLIS when it is this player's turn, then prints the last
 * turn state as "FINAL" and the fifteen strings, tab-separated. "INVITE CODE" is printed when
 * the friends button made an invite.
 */
public final class MatchPlayer {
    private static final long PATIENCE_MS = 120_000;

    public static void main(String[] args) throws Exception {
        String server = args[0];
        Path work = Paths.get(args[1]);
        String name = args[2];
        String how = args[3];
        Files.createDirectories(work);
        System.setProperty("pitcrew.server", server);
        System.setProperty("pitcrew.dataDir", work.toString());
        System.setProperty("pitcrew.playerName", name);
        if (how.startsWith("join:")) System.setProperty("pitcrew.join", how.substring(5));
        BlockingQueue<String[]> states = new LinkedBlockingQueue<>();
        AppWarpManager.setListener(new AppWarpManager.Listener() {
            @Override
            public void scoreReported(String user, String score) {}

            @Override
            public void turnStateDelivered(String[] p) {
                states.add(p);
            }
        });
        if (how.equals("random")) {
            AppWarpManager.openAppWarp();
        } else {
            AppWarpManager.openFacebook();
        }
        int round = 0, attempts = 0;
        String[] last = null;
        long giveUp = System.currentTimeMillis() + PATIENCE_MS;
        while (System.currentTimeMillis() < giveUp) {
            String[] p = states.poll(200, TimeUnit.MILLISECONDS);
            if (p == null) continue;
            last = p;
            System.out.println("STATE " + String.join("\t", p));
            boolean ours = p[12].equals(p[0]);
            boolean over = !ours && !p[12].equals(p[1]);
            if (over) break;
            // The round to play is the first of ours not played (a refused one is played again).
            round = 0;
            while (round < 5 && !p[2 + round].equals("0")) round++;
            if (!ours || round >= args.length - 4) continue;
            long millis = Long.parseLong(args[4 + round]);
            // A different replay each attempt: the service refuses one it has seen before.
            attempts++;
            Files.writeString(work.resolve("multiplayer-round.replay"), String.format(Locale.ROOT,
                    "{\"build\":\"stand-in\",\"finished\":true,\"time\":%.4f,\"steps\":%d}",
                    millis / 1000.0 + 0.0002, millis * 60 / 1000 - attempts));
            AppWarpManager.updateScore("usr", timeText(millis));
        }
        System.out.println(last == null ? "NO STATE" : "FINAL " + String.join("\t", last));
        System.exit(last == null ? 1 : 0);
    }

    static String timeText(long millis) {
        long minutes = millis / 60_000, seconds = millis / 1000 % 60, rest = millis % 1000;
        if (minutes > 0) return String.format(Locale.ROOT, "%d:%02d.%03d", minutes, seconds, rest);
        return String.format(Locale.ROOT, "  %02d.%03d", seconds, rest);
    }
}
