package com.tolbin.pitcrew.test;

import com.tolbin.appwarp.AppWarpManager;
import com.tolbin.pitcrew.GameRenderer;
import java.io.InputStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.Properties;
import java.util.concurrent.CopyOnWriteArrayList;
import java.util.regex.Pattern;

/**
 * A Java host for libpitcrew.so that plays one multiplayer turn the way the phone's Java part
 * would drive it: frames, touches in view pixels, the multiplayer manager's callback from its
 * own thread. Everything it does goes through the library's native entries; what it checks
 * it reads from the state dump.
 *
 * <p>Run from source: {@code java -cp <java-classes> TestHost.java <libpitcrew.so> <asset dir>
 * <work dir>}. Prints one line per check and exits 0 when all pass, 1 otherwise.
 */
public final class TestHost {
    private static final float FRAME = 1f / 60;
    private static final Pattern TIME_TEXT = Pattern.compile("(\\d+:\\d{2}|  \\d{2})\\.\\d{3}");
    /** How the match screen shows a round not yet played. */
    private static final String NOT_PLAYED = "not played";
    private static final int MULTIPLAYER_TAG = 15;
    // Design size and view size are the same here, so a view pixel is a design unit, y flipped.
    private static final int WIDTH = 960, HEIGHT = 640;
    // The manager's callbacks arrive on wall-clock time; this much of it is plenty.
    private static final long CALLBACK_PATIENCE_MS = 20_000;

    private final List<String[]> scores = new CopyOnWriteArrayList<>();
    private final List<String> callbackThreads = new CopyOnWriteArrayList<>();
    private final List<String> failures = new ArrayList<>();
    private final Path matchFile;
    private final String gameThread = Thread.currentThread().getName();

    private TestHost(Path workDir) {
        matchFile = workDir.resolve("match.properties");
    }

    public static void main(String[] args) throws Exception {
        if (args.length != 3) {
            System.err.println("usage: TestHost <libpitcrew.so> <asset dir> <work dir>");
            System.exit(2);
        }
        Path work = Paths.get(args[2]);
        Files.createDirectories(work);
        TestHost host = new TestHost(work);
        System.setProperty("pitcrew.matchFile", host.matchFile.toString());
        System.setProperty("pitcrew.opponentDelayMs", "300");
        GameRenderer.loadLibrary(Paths.get(args[0]).toAbsolutePath().toString());
        GameRenderer.setup(args[1], work.resolve("settings.json").toString());
        GameRenderer.nativeInit(WIDTH, HEIGHT);
        host.playOneTurn();
        if (host.failures.isEmpty()) {
            System.out.println("TestHost: all checks passed");
            System.exit(0);
        }
        System.out.println("TestHost: " + host.failures.size() + " check(s) failed");
        System.exit(1);
    }

    private void playOneTurn() throws Exception {
        AppWarpManager.setListener(new AppWarpManager.Listener() {
            @Override
            public void scoreReported(String user, String score) {
                scores.add(new String[] {user, score});
            }

            @Override
            public void turnStateDelivered(String[] parameters) {
                callbackThreads.add(Thread.currentThread().getName());
            }
        });

        if (!framesUntil(s -> "QRN_MainMenuOrvek".equals(s.get("scene")), 60 * 10, "main menu")) {
            return;
        }
        tap(centre(menuItem(state(), MULTIPLAYER_TAG)));
        if (!framesUntil(s -> "QRN_Multiplayer".equals(s.get("scene")), 60 * 5, "match screen")) {
            return;
        }
        Map<String, Object> mp = multiplayer(state());
        check("a fresh match screen offers the opponent choice",
                isTrue(mp.get("selectionVisible")) && !isTrue(mp.get("roundsVisible"))
                        && !isTrue(mp.get("pitNowVisible")));

        tap(new float[] {WIDTH / 2f, HEIGHT / 2f + 100});  // the random-player button
        if (!waitUntil(s -> isTrue(multiplayer(s).get("pitNowVisible")), "first turn state")) {
            return;
        }
        mp = multiplayer(state());
        check("the opponent is named", "Speedy Sam".equals(mp.get("opponentName")));
        check("no round is played yet", rows(mp).stream().allMatch(r -> NOT_PLAYED.equals(r.get("own"))));
        check("turn states come from a thread other than the game's",
                !callbackThreads.isEmpty() && !callbackThreads.contains(gameThread));

        tap(centre(pitNowButton(state())));
        if (!framesUntil(s -> inStop(s), 60 * 15, "the turn's stop")) return;
        Bot bot = new Bot();
        if (!framesUntil(s -> {
                bot.beforeFrame(s);
                return "QRN_Multiplayer".equals(s.get("scene"));
            }, 60 * 400, "the end of the stop")) {
            return;
        }

        check("the manager heard one score", scores.size() == 1);
        if (scores.isEmpty()) return;
        String[] reported = scores.get(0);
        check("the score comes from \"usr\"", "usr".equals(reported[0]));
        check("the score is a time text: \"" + reported[1] + "\"",
                TIME_TEXT.matcher(reported[1]).matches());
        Map<String, Object> after = state();
        mp = multiplayer(after);
        check("the rebuilt screen shows the time in round 1",
                reported[1].equals(rows(mp).get(0).get("own")));
        check("the rest stay unplayed", NOT_PLAYED.equals(rows(mp).get(1).get("own")));
        check("the shared flag is cleared",
                !isTrue(((Map<?, ?>) after.get("shared")).get("isMultiplayer")));

        if (!waitUntil(s -> isTrue(multiplayer(s).get("pitNowVisible")), "the opponent's round")) {
            return;
        }
        mp = multiplayer(state());
        String opponentScore = String.valueOf(rows(mp).get(0).get("opp"));
        check("the opponent played round 1: \"" + opponentScore + "\"",
                TIME_TEXT.matcher(opponentScore).matches());
        check("round 1 keeps the local time", reported[1].equals(rows(mp).get(0).get("own")));
        Properties stored = new Properties();
        try (InputStream in = Files.newInputStream(matchFile)) {
            stored.load(in);
        }
        check("the match file keeps the local time", reported[1].equals(stored.getProperty("own1")));
    }

    // ---- driving -------------------------------------------------------------------------

    private interface StateTest {
        boolean holds(Map<String, Object> state);
    }

    private static Map<String, Object> state() {
        @SuppressWarnings("unchecked")
        Map<String, Object> s = (Map<String, Object>) Json.parse(GameRenderer.nativeDescribeState());
        return s;
    }

    /** Frames until the test holds, at most `limit` of them. */
    private boolean framesUntil(StateTest test, int limit, String what) {
        for (int i = 0; i < limit; i++) {
            if (test.holds(state())) return true;
            GameRenderer.nativeRender(FRAME);
        }
        return check("reached " + what, false);
    }

    /** Frames while waiting for the manager's thread, a little wall-clock time apart. */
    private boolean waitUntil(StateTest test, String what) throws InterruptedException {
        long end = System.currentTimeMillis() + CALLBACK_PATIENCE_MS;
        while (System.currentTimeMillis() < end) {
            if (test.holds(state())) return true;
            GameRenderer.nativeRender(FRAME);
            Thread.sleep(5);
        }
        return check("received " + what, false);
    }

    private static void touch(int phase, float[] design) {
        float x = design[0], y = HEIGHT - design[1];
        if (phase == 0) GameRenderer.nativeTouchesBegin(0, x, y);
        if (phase == 1) GameRenderer.nativeTouchesMove(0, x, y);
        if (phase == 2) GameRenderer.nativeTouchesEnd(0, x, y);
    }

    private static void tap(float[] design) {
        touch(0, design);
        GameRenderer.nativeRender(FRAME);
        touch(2, design);
        GameRenderer.nativeRender(FRAME);
    }

    private boolean check(String what, boolean ok) {
        System.out.println((ok ? "ok   " : "FAIL ") + what);
        if (!ok) failures.add(what);
        return ok;
    }

    // ---- reading the state ---------------------------------------------------------------

    private static boolean isTrue(Object o) {
        return Boolean.TRUE.equals(o);
    }

    private static boolean inStop(Map<String, Object> s) {
        Object game = s.get("game");
        return "QRN_SingleInGame".equals(s.get("scene")) && game instanceof Map
                && isTrue(((Map<?, ?>) game).get("bPitStarted"));
    }

    @SuppressWarnings("unchecked")
    private static Map<String, Object> multiplayer(Map<String, Object> s) {
        Object mp = s.get("multiplayer");
        return mp instanceof Map ? (Map<String, Object>) mp : new LinkedHashMap<>();
    }

    @SuppressWarnings("unchecked")
    private static List<Map<String, Object>> rows(Map<String, Object> mp) {
        Object rows = mp.get("rows");
        return rows instanceof List ? (List<Map<String, Object>>) rows : new ArrayList<>();
    }

    @SuppressWarnings("unchecked")
    private static List<Map<String, Object>> list(Object o) {
        return o instanceof List ? (List<Map<String, Object>>) o : new ArrayList<>();
    }

    private static Map<String, Object> menuItem(Map<String, Object> s, int tag) {
        for (Map<String, Object> item : list(s.get("menus"))) {
            if (num(item.get("tag")) == tag && isTrue(item.get("visible"))) return item;
        }
        return null;
    }

    /** Pit Now: the visible button centred at the bottom of the screen. */
    private static Map<String, Object> pitNowButton(Map<String, Object> s) {
        for (Map<String, Object> item : list(s.get("menus"))) {
            float[] c = centre(item);
            if (isTrue(item.get("visible")) && Math.abs(c[0] - WIDTH / 2f) < 1 && c[1] < 100) {
                return item;
            }
        }
        return null;
    }

    private static double num(Object o) {
        return o instanceof Number ? ((Number) o).doubleValue() : Double.NaN;
    }

    private static float[] point(Object o) {
        Map<?, ?> m = o instanceof Map ? (Map<?, ?>) o : Map.of();
        return new float[] {(float) num(m.get("x")), (float) num(m.get("y"))};
    }

    /** The centre of an entry's "box", or of the {x, y, w, h} box itself. */
    private static float[] centre(Object o) {
        if (!(o instanceof Map)) return new float[] {-1, -1};
        Map<?, ?> m = (Map<?, ?>) o;
        Map<?, ?> box = m.get("box") instanceof Map ? (Map<?, ?>) m.get("box") : m;
        return new float[] {(float) (num(box.get("x")) + num(box.get("w")) / 2),
                (float) (num(box.get("y")) + num(box.get("h")) / 2)};
    }

    // ---- a quick player ------------------------------------------------------------------

    /**
     * Plays the stop through touches, one touch event a frame, reading only the state dump:
     * fuel first, then per side the nuts off, the jack up, the tire on, the nuts tight, the
     * windshield (second side), and drop-jack.
     */
    private final class Bot {
        static final int GAS = 0, JACK = 1, LUG_NUT = 2, NEW_TIRE = 3, DROP_JACK = 4, WIPER = 6;
        static final int DONE = 2;
        static final int DRAG_STEPS = 8, PUMP_STROKES = 4;
        static final float PUMP_TRAVEL = 200;

        // {phase, x, y}; phase -1 is a frame without a touch.
        private final ArrayDeque<float[]> queue = new ArrayDeque<>();

        void beforeFrame(Map<String, Object> s) {
            if (queue.isEmpty()) decide(s);
            float[] e = queue.poll();
            if (e != null && e[0] >= 0) touch((int) e[0], new float[] {e[1], e[2]});
        }

        private void add(int phase, float[] p) {
            queue.add(new float[] {phase, p[0], p[1]});
        }

        private void tapAt(float[] p) {
            add(0, p);
            add(2, p);
        }

        private void drag(float[] from, float[] to) {
            add(0, from);
            for (int i = 1; i <= DRAG_STEPS; i++) {
                float f = (float) i / DRAG_STEPS;
                add(1, new float[] {from[0] + (to[0] - from[0]) * f, from[1] + (to[1] - from[1]) * f});
            }
            add(2, to);
        }

        private void pump(float[] from) {
            add(0, from);
            for (int i = 0; i < PUMP_STROKES; i++) {
                add(1, new float[] {from[0], from[1] - PUMP_TRAVEL / 2});
                add(1, new float[] {from[0], from[1] - PUMP_TRAVEL});
                add(1, new float[] {from[0], from[1] - PUMP_TRAVEL / 2});
                add(1, from);
            }
            add(2, from);
        }

        private Map<String, Object> first(List<Map<String, Object>> tasks, int type) {
            for (Map<String, Object> t : tasks) {
                if (num(t.get("type")) == type) return t;
            }
            return null;
        }

        private boolean undone(Map<String, Object> task) {
            return task != null && num(task.get("state")) != DONE;
        }

        private void decide(Map<String, Object> s) {
            if (!inStop(s)) {
                queue.add(new float[] {-1, 0, 0});
                return;
            }
            @SuppressWarnings("unchecked")
            Map<String, Object> g = (Map<String, Object>) s.get("game");
            List<Map<String, Object>> tasks = list(g.get("tasks"));
            boolean tighten = isTrue(g.get("bTightenMode"));
            Map<String, Object> gas = first(tasks, GAS);
            if (undone(gas) && num(g.get("gasFillsDone")) < 2 && !isTrue(g.get("bFillGas"))) {
                drag(point(gas), point(g.get("fillerTarget")));
                return;
            }
            if (!isTrue(g.get("bWheelOff"))) {
                for (Map<String, Object> nut : tasks) {
                    if (num(nut.get("type")) != LUG_NUT || !undone(nut)) continue;
                    tapAt(tighten ? centre(g.get("loosenButton")) : point(nut));
                    return;
                }
                Map<String, Object> jack = first(tasks, JACK);
                if (undone(jack)) {
                    pump(point(jack));
                    return;
                }
            } else {
                Map<String, Object> tire = first(tasks, NEW_TIRE);
                if (undone(tire)) {
                    drag(point(tire), point(g.get("tireTarget")));
                    return;
                }
                for (Map<String, Object> nut : tasks) {
                    if (num(nut.get("type")) != LUG_NUT || !undone(nut)) continue;
                    tapAt(tighten ? point(nut) : centre(g.get("tightenButton")));
                    return;
                }
            }
            Map<String, Object> wiper = first(tasks, WIPER);
            Object windshield = g.get("windshieldLayer");
            if (undone(wiper) && windshield instanceof Map
                    && isTrue(((Map<?, ?>) windshield).get("visible"))) {
                drag(point(wiper), point(g.get("wiperTarget")));
                return;
            }
            Map<String, Object> dropJack = first(tasks, DROP_JACK);
            if (dropJack != null && isTrue(dropJack.get("visible"))) {
                tapAt(point(dropJack));
                return;
            }
            queue.add(new float[] {-1, 0, 0});
        }
    }

    // ---- JSON ----------------------------------------------------------------------------

    /** Just enough JSON for the state dump: objects, arrays, strings, numbers, literals. */
    static final class Json {
        private final String text;
        private int at;

        private Json(String text) {
            this.text = text;
        }

        static Object parse(String text) {
            Json json = new Json(text);
            Object value = json.value();
            json.space();
            if (json.at != text.length()) throw json.error("trailing characters");
            return value;
        }

        private Object value() {
            space();
            if (at >= text.length()) throw error("unexpected end");
            char c = text.charAt(at);
            if (c == '{') return object();
            if (c == '[') return array();
            if (c == '"') return string();
            if (text.startsWith("true", at)) return literal("true", Boolean.TRUE);
            if (text.startsWith("false", at)) return literal("false", Boolean.FALSE);
            if (text.startsWith("null", at)) return literal("null", null);
            return number();
        }

        private Object literal(String word, Object value) {
            at += word.length();
            return value;
        }

        private Map<String, Object> object() {
            Map<String, Object> map = new LinkedHashMap<>();
            at++;
            space();
            if (peek() == '}') {
                at++;
                return map;
            }
            while (true) {
                space();
                String key = string();
                space();
                expect(':');
                map.put(key, value());
                space();
                if (peek() == ',') {
                    at++;
                    continue;
                }
                expect('}');
                return map;
            }
        }

        private List<Object> array() {
            List<Object> list = new ArrayList<>();
            at++;
            space();
            if (peek() == ']') {
                at++;
                return list;
            }
            while (true) {
                list.add(value());
                space();
                if (peek() == ',') {
                    at++;
                    continue;
                }
                expect(']');
                return list;
            }
        }

        private String string() {
            expect('"');
            StringBuilder out = new StringBuilder();
            while (true) {
                char c = text.charAt(at++);
                if (c == '"') return out.toString();
                if (c != '\\') {
                    out.append(c);
                    continue;
                }
                char e = text.charAt(at++);
                switch (e) {
                    case 'n': out.append('\n'); break;
                    case 't': out.append('\t'); break;
                    case 'r': out.append('\r'); break;
                    case 'b': out.append('\b'); break;
                    case 'f': out.append('\f'); break;
                    case 'u':
                        out.append((char) Integer.parseInt(text.substring(at, at + 4), 16));
                        at += 4;
                        break;
                    default: out.append(e);
                }
            }
        }

        private Double number() {
            int start = at;
            while (at < text.length() && "+-0123456789.eE".indexOf(text.charAt(at)) >= 0) at++;
            if (start == at) throw error("unexpected character");
            return Double.valueOf(text.substring(start, at));
        }

        private void space() {
            while (at < text.length() && Character.isWhitespace(text.charAt(at))) at++;
        }

        private char peek() {
            return at < text.length() ? text.charAt(at) : '\0';
        }

        private void expect(char c) {
            if (peek() != c) throw error("expected '" + c + "'");
            at++;
        }

        private IllegalArgumentException error(String what) {
            return new IllegalArgumentException("state JSON: " + what + " at " + at);
        }
    }
}
