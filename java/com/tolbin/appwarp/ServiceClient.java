package com.tolbin.appwarp;

import static com.tolbin.appwarp.AppWarpManager.logged;

import com.google.gson.Gson;
import com.google.gson.JsonArray;
import com.google.gson.JsonElement;
import com.google.gson.JsonObject;
import com.google.gson.JsonParseException;
import com.google.gson.JsonParser;
import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.net.URI;
import java.net.URLEncoder;
import java.net.http.HttpClient;
import java.net.http.HttpRequest;
import java.net.http.HttpResponse;
import java.net.http.WebSocket;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.time.Duration;
import java.util.Base64;
import java.util.Properties;
import java.util.concurrent.CompletableFuture;
import java.util.concurrent.CompletionStage;
import java.util.concurrent.Executors;
import java.util.concurrent.ScheduledExecutorService;
import java.util.concurrent.ScheduledFuture;
import java.util.concurrent.TimeUnit;
import java.util.function.Consumer;

/**
 * The multiplayer manager's client of the game's own match service (docs/protocol.md): the
 * player, the match, its rounds and their replays go to the service; its events come back over
 * a WebSocket, and everything is fetched again over HTTP whenever anything may have changed, so
 * a lost socket, a lost answer or a service that restarts costs nothing but a retry.
 *
 * <p>All the work runs on one thread of its own, in order. The player's token, the match being
 * played, the last event seen and a round waiting to be sent are kept in a file, so the game can
 * be stopped at any moment and carry on where it was.
 */
final class ServiceClient {
    /** What the player asked for last. */
    enum Wanted { NOTHING, RANDOM, FRIEND }

    private static final Duration REQUEST_TIMEOUT = Duration.ofSeconds(15);
    private static final long FIRST_RETRY_MS = 500;
    private static final long LONGEST_RETRY_MS = 8_000;
    /** How often a player waiting in the queue asks again, should an event be missed. */
    private static final long QUEUE_POLL_MS = 3_000;
    /** Nothing from the socket for this long (the service pings every 20 s): reconnect. */
    private static final long SOCKET_SILENCE_MS = 45_000;

    private final String base;  // "http://host:port", no trailing slash
    private final Path stateFile;
    private final Path replayFile;
    private final String playerName;
    private final String joinCode;
    private final Consumer<String[]> deliver;
    private final HttpClient http;
    private final Gson gson = new Gson();
    private final ScheduledExecutorService worker =
            Executors.newSingleThreadScheduledExecutor(task -> {
                Thread thread = new Thread(task, "appwarp-service");
                thread.setDaemon(true);
                return thread;
            });

    // Touched on the worker thread only; the fields below the line are kept in stateFile.
    private Wanted wanted = Wanted.NOTHING;
    private boolean offline;
    private long retryMs = FIRST_RETRY_MS;
    private ScheduledFuture<?> pendingSync;
    private WebSocket socket;
    private boolean socketOpening;
    private long socketHeardAt;
    private JsonObject lastMatch;
    private String lastPublished;
    // ----
    private String playerId;
    private String token;
    private String matchId;
    private String inviteCode;
    private long lastSeq;
    private int tokenRound;       // the round roundToken was issued for
    private String roundToken;
    private int uploadRound;      // a finished round waiting to be sent, 0 for none
    private String uploadScore;

    ServiceClient(String serverUrl, Path stateFile, Path replayFile, String playerName,
            String joinCode, Consumer<String[]> deliver) {
        this.base = serverUrl.endsWith("/") ? serverUrl.substring(0, serverUrl.length() - 1)
                                            : serverUrl;
        this.stateFile = stateFile;
        this.replayFile = replayFile;
        this.playerName = playerName;
        this.joinCode = joinCode == null || joinCode.isEmpty() ? null : joinCode;
        this.deliver = deliver;
        this.http = HttpClient.newBuilder().connectTimeout(Duration.ofSeconds(5)).build();
        worker.execute(logged("loading the match", this::load));
        worker.scheduleWithFixedDelay(logged("watching the socket", this::watchSocket), 5, 5,
                TimeUnit.SECONDS);
    }

    /** A random opponent (RANDOM) or a friend (FRIEND): resumes the match going on, if any. */
    void open(Wanted kind) {
        worker.execute(logged("looking for a match", () -> {
            boolean over = lastMatch != null && "over".equals(str(lastMatch, "state"));
            String lastKind = lastMatch == null ? null : str(lastMatch, "kind");
            boolean otherKind = lastKind != null
                    && !lastKind.equals(kind == Wanted.RANDOM ? "random" : "friend");
            if (matchId != null && (over || otherKind) && uploadRound == 0) {
                log("match " + matchId + (over ? " is over" : " is of another kind")
                        + ": a new one starts");
                matchId = null;
                lastMatch = null;
                lastPublished = null;
                save();
            }
            wanted = kind;
            lastPublished = null;  // a new screen: it is shown the match even if unchanged
            if (matchId == null && kind == Wanted.RANDOM) AppWarpManager.notice("searching", "");
            if (matchId == null && kind == Wanted.FRIEND && joinCode != null)
                AppWarpManager.notice("joining", joinCode);
            syncNow();
        }));
    }

    /** The local player's time text for the open round; its replay is sent with it. */
    void score(String scoreText) {
        worker.execute(logged("sending a round", () -> {
            if (matchId == null || lastMatch == null || !bool(lastMatch, "your_turn")) {
                log("score " + scoreText + " ignored: it is not the local player's turn");
                return;
            }
            uploadRound = integer(lastMatch, "round");
            uploadScore = scoreText;
            save();
            // Shown at once as played; the service's verdict follows.
            publish(lastMatch);
            syncNow();
        }));
    }

    // ---- the one loop: make the service agree with what the player wants

    private void syncNow() {
        if (pendingSync != null) pendingSync.cancel(false);
        pendingSync = null;
        try {
            sync();
            if (offline) {
                offline = false;
                AppWarpManager.notice("online", "");
                log("the match service answers again");
            }
            retryMs = FIRST_RETRY_MS;
        } catch (IOException | ServiceError e) {
            boolean unreachable = e instanceof IOException
                    || ((ServiceError) e).status >= 500 || ((ServiceError) e).status == 429;
            if (!unreachable) {
                log("the match service refused: " + e.getMessage());
                return;
            }
            if (!offline) {
                offline = true;
                AppWarpManager.notice("offline", "");
                log("the match service cannot be reached (" + e.getMessage() + "); retrying");
            }
            syncLater(retryMs);
            retryMs = Math.min(LONGEST_RETRY_MS, retryMs * 2);
        }
    }

    private void syncLater(long delayMs) {
        if (pendingSync != null && !pendingSync.isDone()) return;
        pendingSync = worker.schedule(logged("retrying", this::syncNow), delayMs,
                TimeUnit.MILLISECONDS);
    }

    private void sync() throws IOException, ServiceError {
        if (token == null) createPlayer();
        ensureSocket();
        if (uploadRound != 0 && matchId != null) upload();
        if (matchId != null) {
            refreshMatch();
            return;
        }
        if (wanted == Wanted.RANDOM) {
            JsonObject answer = post("/v1/queue", new JsonObject());
            String status = str(answer, "status");
            if ("matched".equals(status)) {
                startMatch(answer.getAsJsonObject("match"));
            } else if ("waiting".equals(status)) {
                syncLater(QUEUE_POLL_MS);
            } else if ("expired".equals(status)) {
                wanted = Wanted.NOTHING;
                AppWarpManager.notice("message", "Nobody came: try again later");
            }
        } else if (wanted == Wanted.FRIEND) {
            if (joinCode != null) {
                try {
                    JsonObject answer = post("/v1/invites/" + urlPart(joinCode) + "/accept",
                            new JsonObject());
                    startMatch(answer.getAsJsonObject("match"));
                } catch (ServiceError e) {
                    if (e.status >= 500 || e.status == 429) throw e;
                    wanted = Wanted.NOTHING;
                    AppWarpManager.notice("message", "invite_own".equals(e.code)
                                    ? "That is your own invite code"
                                    : "No match has the code " + joinCode);
                    log("joining " + joinCode + " refused: " + e.code);
                }
            } else {
                if (inviteCode == null) {
                    JsonObject invite = post("/v1/invites", new JsonObject());
                    inviteCode = str(invite, "code");
                    save();
                    log("invite " + inviteCode + ": " + str(invite, "link"));
                }
                AppWarpManager.notice("invite", inviteCode);
                // The friend's arrival comes as match_started; ask now and then as well: an
                // invite no longer open was taken, and its match is the newest friend's match.
                boolean open = false;
                for (JsonElement i : get("/v1/invites").getAsJsonArray("invites"))
                    open |= inviteCode.equals(str(i.getAsJsonObject(), "code"));
                if (open) {
                    syncLater(QUEUE_POLL_MS);
                    return;
                }
                JsonObject newest = null;
                for (JsonElement m : get("/v1/matches").getAsJsonArray("matches")) {
                    JsonObject match = m.getAsJsonObject();
                    if (!"friend".equals(str(match, "kind"))) continue;
                    if (newest == null || match.get("created_at_ms").getAsLong()
                                    > newest.get("created_at_ms").getAsLong())
                        newest = match;
                }
                if (newest != null) {
                    startMatch(newest);
                } else {
                    inviteCode = null;  // expired or cancelled: a new one next time
                    save();
                    syncLater(QUEUE_POLL_MS);
                }
            }
        }
    }

    private void createPlayer() throws IOException, ServiceError {
        JsonObject body = new JsonObject();
        body.addProperty("name", playerName);
        JsonObject player = request("POST", "/v1/players", body, false);
        playerId = str(player, "player_id");
        token = str(player, "token");
        save();
        log("player " + playerId + " created");
    }

    private void startMatch(JsonObject match) throws IOException, ServiceError {
        matchId = str(match, "match_id");
        inviteCode = null;
        wanted = Wanted.NOTHING;
        save();
        log("match " + matchId + " against " + str(match.getAsJsonObject("opponent"), "name"));
        refreshMatch();
    }

    /** Fetches the match, asks for the open round's token when it is ours, and shows it. */
    private void refreshMatch() throws IOException, ServiceError {
        JsonObject match;
        try {
            match = get("/v1/matches/" + urlPart(matchId));
        } catch (ServiceError e) {
            if (!"match_unknown".equals(e.code)) throw e;
            log("match " + matchId + " is not known to the service: it is forgotten");
            matchId = null;
            save();
            return;
        }
        lastMatch = match;
        boolean active = "active".equals(str(match, "state"));
        if (active && bool(match, "your_turn") && uploadRound == 0) {
            int round = integer(match, "round");
            if (roundToken == null || tokenRound != round) {
                // Asked for as soon as the round is ours: the service times a round from its
                // token, and a stop can only last less than the time since.
                JsonObject started = post("/v1/matches/" + urlPart(matchId) + "/rounds/" + round
                        + "/start", new JsonObject());
                roundToken = str(started, "round_token");
                tokenRound = round;
                save();
            }
        }
        if (!active) {
            JsonObject result = match.has("result") && match.get("result").isJsonObject()
                    ? match.getAsJsonObject("result")
                    : null;
            String winner = result == null ? "none" : str(result, "winner");
            AppWarpManager.notice("result", winner);
        }
        publish(match);
        // Without a socket nothing says when the opponent has played: ask now and then.
        boolean ours = bool(match, "your_turn") && uploadRound == 0;
        if (active && socket == null && !ours) syncLater(QUEUE_POLL_MS);
    }

    private void upload() throws IOException, ServiceError {
        if (roundToken == null || tokenRound != uploadRound) {
            log("round " + uploadRound + " has no token: it is played again");
            uploadRound = 0;
            save();
            return;
        }
        byte[] replay;
        try {
            replay = Files.readAllBytes(replayFile);
        } catch (IOException e) {
            log("round " + uploadRound + ": no replay at " + replayFile + " (" + e.getMessage()
                    + "); it is played again");
            uploadRound = 0;
            save();
            return;
        }
        JsonObject body = new JsonObject();
        body.addProperty("round_token", roundToken);
        body.addProperty("claimed_time_ms", millisOf(uploadScore));
        body.addProperty("replay", Base64.getEncoder().encodeToString(replay));
        int round = uploadRound;
        try {
            JsonObject answer = post("/v1/matches/" + urlPart(matchId) + "/rounds/" + round
                    + "/replay", body);
            log("round " + round + " " + str(answer, "status"));
        } catch (ServiceError e) {
            if (e.status >= 500 || e.status == 429) throw e;
            log("round " + round + " refused: " + e.code);
            AppWarpManager.notice("message", "Round " + round + " not counted: " + e.code);
        }
        uploadRound = 0;
        uploadScore = null;
        roundToken = null;
        save();
    }

    // ---- the turn state the game is shown

    private void publish(JsonObject match) {
        String[] p = parameters(match);
        String key = String.join("\u0000", p);
        if (key.equals(lastPublished)) return;
        lastPublished = key;
        deliver.accept(p);
    }

    /** The fifteen strings of the turn-state callback for {@code match}, as this player sees it. */
    private String[] parameters(JsonObject match) {
        JsonObject you = match.getAsJsonObject("you");
        JsonObject opponent = match.getAsJsonObject("opponent");
        String[] p = new String[15];
        p[0] = str(you, "player_id");
        p[1] = str(opponent, "player_id");
        JsonArray rounds = match.getAsJsonArray("rounds");
        for (int i = 0; i < LocalMatch.ROUNDS; i++) {
            JsonObject round = i < rounds.size() ? rounds.get(i).getAsJsonObject() : null;
            p[2 + i] = ownScore(round == null ? null : round.getAsJsonObject("you"), i + 1);
            p[7 + i] = opponentScore(round == null ? null : round.getAsJsonObject("opponent"));
        }
        boolean active = "active".equals(str(match, "state"));
        boolean ourTurn = active && bool(match, "your_turn") && uploadRound == 0;
        p[12] = ourTurn ? p[0] : active ? p[1] : LocalMatch.NOBODY;
        p[13] = str(you, "name");
        p[14] = str(opponent, "name");
        return p;
    }

    private String ownScore(JsonObject side, int round) {
        if (uploadRound == round && uploadScore != null) return uploadScore;
        if (side == null) return LocalMatch.UNPLAYED;
        String state = str(side, "state");
        if ("played".equals(state) && side.has("time_text")) return str(side, "time_text");
        if ("verifying".equals(state)) return "checking";
        return LocalMatch.UNPLAYED;
    }

    private static String opponentScore(JsonObject side) {
        if (side == null || !"played".equals(str(side, "state"))) return LocalMatch.UNPLAYED;
        // Their time shows once ours of the same round is in.
        return side.has("time_text") ? str(side, "time_text") : "played";
    }

    // ---- notifications

    private void ensureSocket() {
        if (socket != null || socketOpening || token == null) return;
        socketOpening = true;
        URI uri = URI.create(base.replaceFirst("^http", "ws") + "/v1/ws");
        http.newWebSocketBuilder()
                .connectTimeout(Duration.ofSeconds(5))
                .buildAsync(uri, new SocketListener())
                .whenComplete((ws, failure) -> worker.execute(logged("the socket", () -> {
                    socketOpening = false;
                    // A socket that cannot open is tried again by watchSocket; meanwhile the
                    // match is asked for now and then (refreshMatch).
                    if (failure != null) return;
                    socket = ws;
                    socketHeardAt = System.currentTimeMillis();
                    JsonObject hello = new JsonObject();
                    hello.addProperty("type", "hello");
                    hello.addProperty("protocol", 1);
                    hello.addProperty("token", token);
                    hello.addProperty("after", lastSeq);
                    ws.sendText(gson.toJson(hello), true);
                })));
    }

    private void watchSocket() {
        if (socket == null) {
            if (token != null && (matchId != null || wanted != Wanted.NOTHING)) ensureSocket();
            return;
        }
        if (System.currentTimeMillis() - socketHeardAt > SOCKET_SILENCE_MS) {
            log("the socket has been silent too long: reconnecting");
            dropSocket();
            syncNow();
        }
    }

    private void dropSocket() {
        if (socket != null) socket.abort();
        socket = null;
    }

    private void onSocketMessage(WebSocket from, String text) {
        if (from != socket) return;
        socketHeardAt = System.currentTimeMillis();
        JsonObject message;
        try {
            message = JsonParser.parseString(text).getAsJsonObject();
        } catch (JsonParseException | IllegalStateException e) {
            log("the socket sent what is not a message: dropped");
            return;
        }
        String type = str(message, "type");
        if ("event".equals(type)) {
            JsonObject event = message.getAsJsonObject("event");
            long seq = event.get("seq").getAsLong();
            if (seq <= lastSeq) return;
            lastSeq = seq;
            save();
            String kind = str(event, "kind");
            if ("match_started".equals(kind) && matchId == null && wanted != Wanted.NOTHING) {
                matchId = str(event, "match_id");
                inviteCode = null;
                wanted = Wanted.NOTHING;
                save();
            }
            if (matchId != null && matchId.equals(str(event, "match_id"))) syncNow();
        } else if ("reset".equals(type) || "welcome".equals(type)) {
            // Whatever was missed while away: the match is fetched again.
            syncNow();
        } else if ("error".equals(type)) {
            log("the socket was refused: " + str(message, "error"));
            if ("unauthorized".equals(str(message, "error"))) forgetPlayer();
        }
    }

    private void onSocketClosed(WebSocket from, String why) {
        if (from != socket) return;
        socket = null;
        if (token != null && (matchId != null || wanted != Wanted.NOTHING)) {
            if (!offline) {
                offline = true;
                AppWarpManager.notice("offline", "");
                log("the socket closed (" + why + "); reconnecting");
            }
            syncLater(retryMs);
        }
    }

    /** The service no longer knows the token (its store was replaced): start afresh. */
    private void forgetPlayer() {
        token = null;
        playerId = null;
        matchId = null;
        save();
    }

    private final class SocketListener implements WebSocket.Listener {
        private final StringBuilder text = new StringBuilder();

        @Override
        public CompletionStage<?> onText(WebSocket ws, CharSequence data, boolean last) {
            text.append(data);
            if (last) {
                String message = text.toString();
                text.setLength(0);
                worker.execute(logged("a socket message", () -> onSocketMessage(ws, message)));
            }
            ws.request(1);
            return null;
        }

        @Override
        public CompletionStage<?> onPing(WebSocket ws, java.nio.ByteBuffer message) {
            worker.execute(() -> {
                if (ws == socket) socketHeardAt = System.currentTimeMillis();
            });
            ws.request(1);
            return null;
        }

        @Override
        public CompletionStage<?> onClose(WebSocket ws, int statusCode, String reason) {
            worker.execute(logged("the socket", () -> onSocketClosed(ws, "code " + statusCode)));
            return null;
        }

        @Override
        public void onError(WebSocket ws, Throwable error) {
            worker.execute(logged("the socket", () -> onSocketClosed(ws, String.valueOf(error))));
        }
    }

    // ---- HTTP

    /** A refusal by the service: its status and error code. */
    static final class ServiceError extends Exception {
        final int status;
        final String code;

        ServiceError(int status, String code) {
            super(status + " " + code);
            this.status = status;
            this.code = code;
        }
    }

    private JsonObject get(String path) throws IOException, ServiceError {
        return request("GET", path, null, true);
    }

    private JsonObject post(String path, JsonObject body) throws IOException, ServiceError {
        return request("POST", path, body, true);
    }

    private JsonObject request(String method, String path, JsonObject body, boolean signed)
            throws IOException, ServiceError {
        HttpRequest.Builder builder =
                HttpRequest.newBuilder(URI.create(base + path)).timeout(REQUEST_TIMEOUT);
        if (signed) builder.header("Authorization", "Bearer " + token);
        if (body != null) {
            builder.header("Content-Type", "application/json");
            builder.method(method, HttpRequest.BodyPublishers.ofString(gson.toJson(body)));
        } else {
            builder.method(method, HttpRequest.BodyPublishers.noBody());
        }
        HttpResponse<String> response;
        try {
            response = http.send(builder.build(),
                    HttpResponse.BodyHandlers.ofString(StandardCharsets.UTF_8));
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
            throw new IOException("interrupted");
        }
        JsonObject answer;
        try {
            answer = JsonParser.parseString(response.body()).getAsJsonObject();
        } catch (JsonParseException | IllegalStateException e) {
            throw new ServiceError(response.statusCode() >= 400 ? response.statusCode() : 502,
                    "not_json");
        }
        if (response.statusCode() >= 400) {
            String code = answer.has("error") ? str(answer, "error") : "http_" + response.statusCode();
            if (response.statusCode() == 401 && signed) forgetPlayer();
            throw new ServiceError(response.statusCode(), code);
        }
        return answer;
    }

    private static String urlPart(String text) {
        return URLEncoder.encode(text, StandardCharsets.UTF_8);
    }

    // ---- the state file

    private void load() {
        if (!Files.exists(stateFile)) return;
        Properties p = new Properties();
        try (InputStream in = Files.newInputStream(stateFile)) {
            p.load(in);
        } catch (IOException | RuntimeException e) {
            log("match " + stateFile + ": " + e.getMessage() + "; "
                    + LocalMatch.moveAside(stateFile) + ", a new player starts");
            return;
        }
        if (!base.equals(p.getProperty("server"))) return;  // a player of another service
        playerId = p.getProperty("playerId");
        token = p.getProperty("token");
        matchId = p.getProperty("matchId");
        inviteCode = p.getProperty("inviteCode");
        lastSeq = Long.parseLong(p.getProperty("lastSeq", "0"));
        tokenRound = Integer.parseInt(p.getProperty("tokenRound", "0"));
        roundToken = p.getProperty("roundToken");
        uploadRound = Integer.parseInt(p.getProperty("uploadRound", "0"));
        uploadScore = p.getProperty("uploadScore");
        // A round finished before a stop or a crash is sent now.
        if (uploadRound != 0 || matchId != null) syncNow();
    }

    private void save() {
        Properties p = new Properties();
        p.setProperty("server", base);
        put(p, "playerId", playerId);
        put(p, "token", token);
        put(p, "matchId", matchId);
        put(p, "inviteCode", inviteCode);
        p.setProperty("lastSeq", Long.toString(lastSeq));
        p.setProperty("tokenRound", Integer.toString(tokenRound));
        put(p, "roundToken", roundToken);
        p.setProperty("uploadRound", Integer.toString(uploadRound));
        put(p, "uploadScore", uploadScore);
        try {
            ByteArrayOutputStream text = new ByteArrayOutputStream();
            p.store(text, "Pit Crew match service: the player's secret token; keep it private");
            LocalMatch.writeAtomically(stateFile, text.toByteArray());
        } catch (IOException | RuntimeException e) {
            log("match " + stateFile + ": not saved (" + e + ")");
        }
    }

    private static void put(Properties p, String key, String value) {
        if (value != null) p.setProperty(key, value);
    }

    // ---- small helpers

    /** Milliseconds of a time text ("m:ss.mmm" or "  ss.mmm"); 0 when it is none. */
    static long millisOf(String timeText) {
        String t = timeText == null ? "" : timeText.trim();
        try {
            int colon = t.indexOf(':');
            long minutes = colon < 0 ? 0 : Long.parseLong(t.substring(0, colon));
            String rest = colon < 0 ? t : t.substring(colon + 1);
            int dot = rest.indexOf('.');
            long seconds = Long.parseLong(dot < 0 ? rest : rest.substring(0, dot));
            long millis = dot < 0 ? 0 : Long.parseLong(rest.substring(dot + 1));
            return minutes * 60_000 + seconds * 1000 + millis;
        } catch (NumberFormatException e) {
            return 0;
        }
    }

    private static String str(JsonObject o, String key) {
        JsonElement e = o == null ? null : o.get(key);
        return e == null || e.isJsonNull() ? "" : e.getAsString();
    }

    private static boolean bool(JsonObject o, String key) {
        JsonElement e = o.get(key);
        return e != null && !e.isJsonNull() && e.getAsBoolean();
    }

    private static int integer(JsonObject o, String key) {
        JsonElement e = o.get(key);
        return e == null || e.isJsonNull() ? 0 : e.getAsInt();
    }

    private static void log(String line) {
        AppWarpManager.log(line);
    }
}
