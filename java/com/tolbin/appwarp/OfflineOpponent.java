package com.tolbin.appwarp;

import java.util.List;
import java.util.Locale;
import java.util.Random;

/** An opponent that plays its rounds on this device: a time drawn around its usual pace. */
final class OfflineOpponent {
    static final OfflineOpponent RANDOM_PLAYER =
            new OfflineOpponent("bot-speedy-sam", "Speedy Sam", 52_000, 9_000);

    /** The friends offered when the player asks for a friend: each with a pace of their own. */
    static final List<OfflineOpponent> FRIENDS = List.of(
            new OfflineOpponent("friend-maria", "Maria", 47_000, 6_000),
            new OfflineOpponent("friend-kenji", "Kenji", 58_000, 8_000),
            new OfflineOpponent("friend-amara", "Amara", 64_000, 12_000),
            new OfflineOpponent("friend-lukas", "Lukas", 71_000, 10_000));

    // A stop can neither be faster than the car's own drive in and out nor outlast the limit.
    private static final long FASTEST_MILLIS = 25_000;
    private static final long SLOWEST_MILLIS = 299_999;

    final String id;
    final String name;
    private final long usualMillis;
    private final long spreadMillis;

    private OfflineOpponent(String id, String name, long usualMillis, long spreadMillis) {
        this.id = id;
        this.name = name;
        this.usualMillis = usualMillis;
        this.spreadMillis = spreadMillis;
    }

    static OfflineOpponent pickFriend(Random random) {
        return FRIENDS.get(random.nextInt(FRIENDS.size()));
    }

    /** The opponent of a stored match; one no longer listed plays at the random player's pace. */
    static OfflineOpponent forMatch(String id, String name) {
        if (RANDOM_PLAYER.id.equals(id)) return RANDOM_PLAYER;
        for (OfflineOpponent friend : FRIENDS) {
            if (friend.id.equals(id)) return friend;
        }
        return new OfflineOpponent(id, name, RANDOM_PLAYER.usualMillis, RANDOM_PLAYER.spreadMillis);
    }

    /** One round: the stop's time as the game writes it. */
    String playRound(Random random) {
        long millis = usualMillis + Math.round(random.nextGaussian() * spreadMillis);
        return timeText(Math.max(FASTEST_MILLIS, Math.min(SLOWEST_MILLIS, millis)));
    }

    /** "m:ss.mmm" from one minute on, "  ss.mmm" (two leading spaces) below, like the game. */
    static String timeText(long millis) {
        long minutes = millis / 60_000;
        long seconds = millis / 1000 % 60;
        long rest = millis % 1000;
        if (minutes > 0) return String.format(Locale.ROOT, "%d:%02d.%03d", minutes, seconds, rest);
        return String.format(Locale.ROOT, "  %02d.%03d", seconds, rest);
    }
}
