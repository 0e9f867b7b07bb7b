/*
 * Accepts connections and drives each one as a chain of asynchronous steps, every step holding a
 * shared_ptr to its session until the next begins. Session state belongs to the connection's
 * strand; blocking store work goes to the thread pool and posts its result back to the strand. An
 * HTTP connection takes one request at a time, answers it from the API or the site folder, and may
 * park it in the hub as a long poll. An upgrade on /v1/ws moves the stream into a WebSocket
 * session, which authenticates first and then sends events as the hub wakes it.
 */
#include "http_server.h"

#include <algorithm>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <deque>
#include <thread>
#include <vector>

namespace pitcrew::server {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = net::ip::tcp;

namespace {

constexpr auto kReadTimeout = std::chrono::seconds(30);
constexpr auto kHelloTimeout = std::chrono::seconds(10);
// A socket quiet this long is closed; a ping goes at half of it.
constexpr auto kSocketIdleTimeout = std::chrono::seconds(40);

// Picks the type by the end of the path, so "app.min.js" matches ".js". The comparison is
// case-sensitive, and an ending outside the table gives the general binary type.
std::string contentTypeFor(const std::string& path) {
    static const std::pair<const char*, const char*> kTypes[] = {
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript"},
        {".mjs", "text/javascript"},
        {".css", "text/css"},
        {".json", "application/json"},
        {".webmanifest", "application/manifest+json"},
        {".wasm", "application/wasm"},
        {".png", "image/png"},
        {".svg", "image/svg+xml"},
        {".ico", "image/x-icon"},
        {".mp3", "audio/mpeg"},
        {".ogg", "audio/ogg"},
        {".wav", "audio/wav"},
        {".txt", "text/plain; charset=utf-8"},
    };
    for (const auto& [ending, type] : kTypes) {
        const std::string e = ending;
        if (path.size() >= e.size() && path.compare(path.size() - e.size(), e.size(), e) == 0)
            return type;
    }
    return "application/octet-stream";
}

// The site file a path names, or empty when the path could leave the site folder.
std::string sitePath(const std::string& root, const std::string& target) {
    // The query goes first, so "/app/?v=2" gives root + "/app/index.html". Nothing decodes percent
    // escapes here, so a target with a '%' is refused and not looked up under its escaped name.
    std::string path = target.substr(0, target.find_first_of("?#"));
    if (path.empty() || path[0] != '/') return "";
    for (char c : path)
        if (c == '\\' || c == '%' || c == '\0') return "";
    // The path starts with '/', so a parent step at any depth shows up as "/..". Names that merely
    // begin with two dots are refused as well.
    if (path.find("/..") != std::string::npos || path.find("//") != std::string::npos) return "";
    if (path.back() == '/') path += "index.html";
    return root + path;
}

}  // namespace

struct HttpServer::Impl {
    // The parameter has been moved from when the pool is built, so the thread count is read from
    // the member through this->. That also needs options declared before pool.
    Impl(Api& api, EventHub& hub, HttpServerOptions options)
        : api(api), hub(hub), options(std::move(options)), pool(this->options.workerThreads) {}

    Api& api;
    EventHub& hub;
    HttpServerOptions options;
    // Declared before the pool and the acceptor so it is destroyed after them: pool tasks post
    // their results to executors of this context.
    net::io_context io;
    net::thread_pool pool;
    std::unique_ptr<tcp::acceptor> acceptor;
    std::vector<std::thread> threads;
    bool stopped = false;

    void accept();
};

namespace {

using Impl = HttpServer::Impl;

// The pending handlers own the session: when the last read, write, timer or pool task lets go of
// its pointer, the session is destroyed. The order is run, awaitHello, takeHello, welcome, and
// from then on refresh and readMore side by side.
class WebSocketSession : public std::enable_shared_from_this<WebSocketSession> {
  public:
    WebSocketSession(Impl& server, beast::tcp_stream&& stream, std::string address)
        : server_(server),
          ws_(std::move(stream)),
          address_(std::move(address)),
          helloTimer_(ws_.get_executor()) {}

    ~WebSocketSession() {
        // Hub ids start at 1, so 0 means welcome never subscribed.
        if (subscription_) server_.hub.unsubscribe(player_, subscription_);
    }

    void run(http::request<http::string_body> request) {
        // The websocket stream keeps its own timeouts, set below. The deadline left on the TCP
        // stream by the HTTP phase would otherwise cut the socket off in the middle.
        beast::get_lowest_layer(ws_).expires_never();
        websocket::stream_base::timeout timeout{};
        timeout.handshake_timeout = kHelloTimeout;
        timeout.idle_timeout = kSocketIdleTimeout;
        timeout.keep_alive_pings = true;
        ws_.set_option(timeout);
        ws_.read_message_max(server_.api.limits().webSocketMessageBytes);
        ws_.async_accept(request, [self = shared_from_this()](beast::error_code ec) {
            if (!ec) self->awaitHello();
        });
    }

  private:
    void awaitHello() {
        // One deadline covers both the wait for the hello and its authentication, since only
        // welcome or a failed read cancels it.
        helloTimer_.expires_after(kHelloTimeout);
        helloTimer_.async_wait([self = shared_from_this()](beast::error_code ec) {
            // A cancel comes too late for a timer that has already fired and queued this handler;
            // the player_ check keeps such a handler from closing a socket that was just welcomed.
            if (!ec && self->player_.empty()) self->closeWithError("unauthorized");
        });
        ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
            if (ec) {
                self->helloTimer_.cancel();
                return;
            }
            self->takeHello();
        });
    }

    void takeHello() {
        const std::string text = beast::buffers_to_string(buffer_.data());
        // async_read appends to the buffer, so it has to be emptied before readMore reads the next
        // message.
        buffer_.consume(buffer_.size());
        Json hello;
        try {
            hello = checkedBody(text, {{"type", JsonKind::String},
                                       {"protocol", JsonKind::Integer, true, 1, 1},
                                       {"token", JsonKind::String, true, 1, 256},
                                       {"after", JsonKind::Integer, true}});
            if (hello["type"] != "hello") throw std::runtime_error("not a hello");
        } catch (const std::exception& e) {
            server_.api.logRefusal("refused websocket hello bad_request from " + address_);
            return closeWithError("bad_request");
        }
        after_ = hello["after"].get<std::int64_t>();
        // Authentication may block, so it runs on the pool with its own copy of the token. The
        // answer is posted back because player_ and the outbox are touched on the strand; an empty
        // error means the hello was accepted.
        net::post(
            server_.pool, [self = shared_from_this(), token = hello["token"].get<std::string>()] {
                auto [player, error] = self->server_.api.authenticateHello(token, self->address_);
                net::post(self->ws_.get_executor(), [self, player, error] {
                    if (!error.empty()) return self->closeWithError(error);
                    self->welcome(player);
                });
            });
    }

    void welcome(const std::string& player) {
        helloTimer_.cancel();
        player_ = player;
        // The hub must hold no owning pointer: it would keep the session alive, and the destructor
        // that removes the entry would never run.
        std::weak_ptr<WebSocketSession> weak = shared_from_this();
        // Wraps a session action for the hub, which calls from whatever thread reports the event.
        // The wrapper does nothing when the session is gone, and otherwise posts the action to the
        // strand.
        const auto onStrand = [weak](auto what) {
            return [weak, what] {
                if (auto self = weak.lock())
                    net::post(self->ws_.get_executor(), [self, what] { what(*self); });
            };
        };
        // Subscribing comes before the first read of the store. In the other order, an event
        // written between the two would wake nobody and stay unsent until the next one.
        subscription_ = server_.hub.subscribe(
            player_, onStrand([](WebSocketSession& s) { s.refresh(); }),
            onStrand([](WebSocketSession& s) { s.closeWithError("replaced"); }),
            server_.api.limits().webSocketsPerPlayer);
        // The welcome message carries last_seq from the store, so it waits for the first
        // successful read and is sent by deliver.
        welcomePending_ = true;
        refresh();
        readMore();
    }

    // Reads what the client sends after its hello; nothing is expected, but reading notices a
    // close and keeps the size limit.
    void readMore() {
        ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
            if (ec) return;
            self->buffer_.consume(self->buffer_.size());
            self->readMore();
        });
    }

    // Sends every event after the last one sent, read from the store.
    void refresh() {
        if (closing_) return;
        // One read runs at a time, as two with the same after_ would send the same events twice.
        // Wakes that come during a read fold into a single further read, be it one wake or ten.
        if (refreshing_) {
            refreshAgain_ = true;
            return;
        }
        refreshing_ = true;
        net::post(server_.pool, [self = shared_from_this(), after = after_] {
            Json events;
            try {
                events = self->server_.api.service().events(self->player_, after);
            } catch (const std::exception&) {
                // Null marks a failed read for deliver; an exception must not leave a pool task.
                events = nullptr;  // the store is away: the next wake or resync tries again
            }
            net::post(self->ws_.get_executor(), [self, events] { self->deliver(events); });
        });
    }

    void deliver(const Json& events) {
        refreshing_ = false;
        // Before the welcome, the client is told to try again, since it has no state to go on
        // with. Later the socket stays open and after_ is unchanged, so the next read picks up the
        // same events.
        if (events.is_null()) {
            if (welcomePending_) closeWithError("try_again");
            return;
        }
        if (welcomePending_) {
            welcomePending_ = false;
            send(Json{{"type", "welcome"}, {"player_id", player_}, {"last_seq", events["last_seq"]}}
                     .dump());
        }
        if (events["reset"].get<bool>()) send(R"({"type":"reset"})");
        for (const auto& e : events["events"]) {
            send(Json{{"type", "event"}, {"event", e}}.dump());
            // Moves on with each event queued, so the next refresh starts behind it.
            after_ = e["seq"].get<std::int64_t>();
        }
        if (refreshAgain_ || !events["events"].empty()) {
            // More may be waiting: a page of events was full, or a wake came meanwhile.
            const bool full = events["events"].size() >= 200;
            // With 200 events the next page is read at once from the new after_; with 12 events
            // and no wake meanwhile, the session rests until the hub calls.
            if (refreshAgain_ || full) {
                refreshAgain_ = false;
                refresh();
            }
        }
    }

    void send(std::string message) {
        // Beast allows one write at a time on a stream. A push that makes the size 1 finds no
        // write running and starts one; a later push is picked up by the handler in writeNext.
        outbox_.push_back(std::move(message));
        if (outbox_.size() == 1) writeNext();
    }

    void writeNext() {
        ws_.text(true);
        // The buffer points into the front string, so that string is popped only after the write
        // ends. Pushing at the back of a deque does not move it.
        ws_.async_write(net::buffer(outbox_.front()),
                        [self = shared_from_this()](beast::error_code ec, std::size_t) {
                            if (ec) return;
                            self->outbox_.pop_front();
                            if (!self->outbox_.empty()) {
                                self->writeNext();
                            } else if (self->closing_) {
                                // The close frame goes out once the outbox is empty, so the client
                                // gets the error message before the socket ends.
                                self->ws_.async_close(websocket::close_code::policy_error,
                                                      [self](beast::error_code) {});
                            }
                        });
    }

    void closeWithError(const std::string& error) {
        // The first reason wins: a "replaced" that follows "unauthorized" is dropped.
        if (closing_) return;
        send(Json{{"type", "error"}, {"error", error}}.dump());
        // Setting this after send is in time, because the write's handler never runs inside
        // async_write itself.
        closing_ = true;
    }

    Impl& server_;
    websocket::stream<beast::tcp_stream> ws_;
    std::string address_;
    net::steady_timer helloTimer_;
    beast::flat_buffer buffer_;
    // Empty until welcome, which is how the hello timer tells whether the client is authenticated.
    // It does not change afterwards, so the pool task in refresh can read it.
    std::string player_;
    std::uint64_t subscription_ = 0;
    // The seq of the last event queued for the client, starting from the "after" of its hello.
    std::int64_t after_ = 0;
    bool refreshing_ = false, refreshAgain_ = false, welcomePending_ = false, closing_ = false;
    std::deque<std::string> outbox_;
};

// Runs readHeader, readBody, dispatch, respond and write in a circle for as long as the connection
// is kept. Pending handlers and pool tasks hold the session; when a step starts nothing new, it is
// destroyed and the socket closes with it.
class HttpSession : public std::enable_shared_from_this<HttpSession> {
  public:
    HttpSession(Impl& server, tcp::socket&& socket)
        : server_(server), stream_(std::move(socket)), waitTimer_(stream_.get_executor()) {
        beast::error_code ec;
        // The client may already have gone, and the overload without an error code would throw.
        const auto endpoint = stream_.socket().remote_endpoint(ec);
        address_ = ec ? "unknown" : endpoint.address().to_string();
    }

    ~HttpSession() {
        if (subscription_) server_.hub.unsubscribe(waitingPlayer_, subscription_);
    }

    void run() {
        // The accept handler runs on the acceptor's strand, and the stream may be used only on its
        // own.
        net::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->readHeader(); });
    }

  private:
    void readHeader() {
        // A parser takes a single message, so each request gets a new one. buffer_ stays, as it
        // may already hold the start of the next request.
        parser_.emplace();
        parser_->header_limit(std::uint32_t(server_.api.limits().headerBytes));
        // The largest limit until the target is known; the header's own length is checked
        // against the target's limit below.
        parser_->body_limit(
            std::max(server_.api.limits().bodyBytes, server_.api.limits().replayBodyBytes));
        // This one deadline covers the idle wait on a kept connection, the header and the body,
        // since readBody does not set it anew.
        stream_.expires_after(kReadTimeout);
        http::async_read_header(
            stream_, buffer_, *parser_,
            [self = shared_from_this()](beast::error_code ec, std::size_t) {
                if (ec == http::error::header_limit)
                    return self->refuseAndClose(http::status::request_header_fields_too_large,
                                                "too_large", "headers too large");
                if (ec == http::error::body_limit)
                    return self->refuseAndClose(http::status::payload_too_large, "too_large",
                                                "body too large");
                if (ec) return self->close();
                const std::size_t limit =
                    self->server_.api.bodyLimitFor(std::string(self->parser_->get().target()));
                const auto length = self->parser_->content_length();
                // A length over the target's limit is refused before the body is read on. A
                // chunked body states no length, passes here, and is stopped in readBody by the
                // limit set next.
                if (length && *length > limit)
                    return self->refuseAndClose(http::status::payload_too_large, "too_large",
                                                "body too large");
                self->parser_->body_limit(limit);
                self->readBody();
            });
    }

    void readBody() {
        http::async_read(stream_, buffer_, *parser_,
                         [self = shared_from_this()](beast::error_code ec, std::size_t) {
                             if (ec == http::error::body_limit)
                                 return self->refuseAndClose(http::status::payload_too_large,
                                                             "too_large", "body too large");
                             if (ec) return self->close();
                             self->dispatch(self->parser_->release());
                         });
    }

    void dispatch(http::request<http::string_body> request) {
        const std::string target(request.target());
        const std::string path = target.substr(0, target.find('?'));
        if (websocket::is_upgrade(request)) {
            if (path != "/v1/ws") return refuseAndClose(http::status::not_found, "not_found", path);
            // The stream moves to the new session, so nothing here may touch it afterwards. No
            // further step is started, and this session ends.
            std::make_shared<WebSocketSession>(server_, std::move(stream_), address_)
                ->run(std::move(request));
            return;
        }
        // Kept in the session because the request is gone by the time its answer is written.
        keepAlive_ = request.keep_alive();
        version_ = request.version();
        // Each path that begins with "/v" goes to the API, not just "/v1", so an unknown version
        // gets the API's answer and not a site file.
        const bool api = path.rfind("/v", 0) == 0 || path == "/healthz" || path == "/readyz";
        if (!api) return serveFile(request);
        ApiRequest r;
        r.method = std::string(request.method_string());
        r.target = target;
        r.body = std::move(request.body());
        r.authorization = std::string(request[http::field::authorization]);
        r.host = std::string(request[http::field::host]);
        r.address = address_;
        net::post(server_.pool, [self = shared_from_this(), r = std::move(r)] {
            ApiAnswer answer = self->server_.api.handle(r);
            net::post(self->stream_.get_executor(),
                      [self, answer = std::move(answer)] { self->answered(answer); });
        });
    }

    void answered(const ApiAnswer& answer) {
        if (!answer.wait) return respond(answer);
        // A long poll: answer at the player's next event or when the wait ends.
        waitingPlayer_ = answer.wait->player;
        waitingAfter_ = answer.wait->after;
        std::weak_ptr<HttpSession> weak = shared_from_this();
        // The wake is posted to the strand on which this method is running, so it cannot cancel
        // the timer before async_wait below has started.
        subscription_ = server_.hub.subscribe(
            waitingPlayer_,
            [weak] {
                if (auto self = weak.lock())
                    net::post(self->stream_.get_executor(), [self] { self->waitTimer_.cancel(); });
            },
            [] {}, 0);
        // No read or write is pending during the wait, and the poll may outlast the usual
        // deadline; write sets a new one.
        stream_.expires_never();
        waitTimer_.expires_after(std::chrono::seconds(answer.wait->seconds));
        // A wake cancels the timer and a timeout lets it run out; both end here and are answered
        // alike, so the error code is not looked at.
        waitTimer_.async_wait([self = shared_from_this()](beast::error_code) {
            if (!self->subscription_) return;
            self->server_.hub.unsubscribe(self->waitingPlayer_, self->subscription_);
            // Tells the destructor that the entry is already removed.
            self->subscription_ = 0;
            // The store is read again for the answer, on the pool because that may block. The
            // result goes to respond and not to answered, so a request waits at most once.
            net::post(self->server_.pool, [self] {
                ApiAnswer polled =
                    self->server_.api.pollEvents(self->waitingPlayer_, self->waitingAfter_);
                net::post(self->stream_.get_executor(),
                          [self, polled = std::move(polled)] { self->respond(polled); });
            });
        });
    }

    void respond(const ApiAnswer& answer) {
        // Shared because the response has to live until the asynchronous write is done; write
        // keeps a copy of the pointer in its handler.
        auto response = std::make_shared<http::response<http::string_body>>(
            http::int_to_status(unsigned(answer.status)), version_);
        response->set(http::field::server, "pitcrew-server");
        response->set(http::field::content_type, "application/json");
        response->set(http::field::cache_control, "no-store");
        if (answer.retryAfterSeconds > 0)
            response->set(http::field::retry_after, std::to_string(answer.retryAfterSeconds));
        response->keep_alive(keepAlive_);
        response->body() = answer.body;
        // Derives Content-Length from the body, so it has to follow the assignment above.
        response->prepare_payload();
        write(response);
    }

    void serveFile(const http::request<http::string_body>& request) {
        const auto notFound = [&] {
            respond({404, R"({"error":"not_found","message":"no such file"})", 0, std::nullopt});
        };
        if (server_.options.siteDir.empty()) return notFound();
        if (request.method() != http::verb::get && request.method() != http::verb::head)
            return respond({405, R"({"error":"method_not_allowed","message":"files are read"})", 0,
                            std::nullopt});
        // An empty result means the target was refused, and the client sees the same 404 as for a
        // file that is not there.
        const std::string file = sitePath(server_.options.siteDir, std::string(request.target()));
        if (file.empty()) return notFound();
        beast::error_code ec;
        http::file_body::value_type body;
        body.open(file.c_str(), beast::file_mode::scan, ec);
        if (ec) return notFound();
        auto response = std::make_shared<http::response<http::file_body>>(
            std::piecewise_construct, std::make_tuple(std::move(body)),
            std::make_tuple(http::status::ok, version_));
        response->set(http::field::server, "pitcrew-server");
        response->set(http::field::content_type, contentTypeFor(file));
        // A browser may keep a copy but has to ask again before using it, so a new site build is
        // picked up.
        response->set(http::field::cache_control, "no-cache");
        response->keep_alive(keepAlive_);
        response->prepare_payload();
        if (request.method() == http::verb::head) response->body().close();
        write(response);
    }

    template <class Response>
    void write(std::shared_ptr<Response> response) {
        stream_.expires_after(kReadTimeout);
        http::async_write(stream_, *response,
                          [self = shared_from_this(), response](beast::error_code ec, std::size_t) {
                              if (ec || !response->keep_alive()) return self->close();
                              // The next header is read only after this answer is fully written,
                              // so answers keep the order of the requests.
                              self->readHeader();
                          });
    }

    void refuseAndClose(http::status status, const char* code, const std::string& why) {
        server_.api.logRefusal("refused " + std::to_string(unsigned(status)) + " " + code +
                               " from " + address_ + ": " + why);
        // Part of the request may still be unread on the connection and would be taken for the
        // start of the next one, so write has to end in close.
        keepAlive_ = false;
        respond({int(status), Json{{"error", code}, {"message", why}}.dump(), 0, std::nullopt});
    }

    void close() {
        beast::error_code ec;
        // Only the sending side is shut down here; the socket itself closes when the session is
        // destroyed.
        stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
    }

    Impl& server_;
    beast::tcp_stream stream_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    std::string address_;
    bool keepAlive_ = false;
    unsigned version_ = 11;
    net::steady_timer waitTimer_;
    std::string waitingPlayer_;
    std::int64_t waitingAfter_ = 0;
    std::uint64_t subscription_ = 0;
};

}  // namespace

void HttpServer::Impl::accept() {
    // Each connection gets a strand of its own, so its handlers never overlap although several
    // threads run the context. Capturing the bare pointer works because stop joins those threads
    // before Impl is destroyed.
    acceptor->async_accept(net::make_strand(io), [this](beast::error_code ec, tcp::socket s) {
        if (ec == net::error::operation_aborted) return;
        if (!ec) std::make_shared<HttpSession>(*this, std::move(s))->run();
        accept();
    });
}

HttpServer::HttpServer(Api& api, EventHub& hub, HttpServerOptions options)
    : impl_(std::make_unique<Impl>(api, hub, std::move(options))) {}

HttpServer::~HttpServer() {
    stop();
}

unsigned short HttpServer::start() {
    const tcp::endpoint endpoint(net::ip::make_address(impl_->options.address),
                                 impl_->options.port);
    impl_->acceptor = std::make_unique<tcp::acceptor>(net::make_strand(impl_->io));
    impl_->acceptor->open(endpoint.protocol());
    // Has to come before bind. It lets a restarted server take the port while old connections
    // still linger on it.
    impl_->acceptor->set_option(net::socket_base::reuse_address(true));
    impl_->acceptor->bind(endpoint);
    impl_->acceptor->listen(net::socket_base::max_listen_connections);
    // With port 0 in the options the system picks one, so the number is read back from the socket.
    const unsigned short port = impl_->acceptor->local_endpoint().port();
    // The first accept is started before the threads, as run returns at once from a context that
    // has no work.
    impl_->accept();
    for (int i = 0; i < impl_->options.ioThreads; ++i)
        impl_->threads.emplace_back([this] { impl_->io.run(); });
    return port;
}

void HttpServer::stop() {
    // The destructor calls stop too, so a second call must not join the threads again.
    if (impl_->stopped) return;
    impl_->stopped = true;
    // Ends the handlers first, then waits for the threads, then for the pool. Tasks already queued
    // there still finish, but what they post back to the context no longer runs.
    impl_->io.stop();
    for (auto& t : impl_->threads) t.join();
    impl_->pool.join();
}

}  // namespace pitcrew::server
