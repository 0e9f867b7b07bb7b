#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <memory>
#include <string>

#include "api.h"
#include "event_hub.h"

namespace pitcrew::server {

struct HttpServerOptions {
    std::string address = "127.0.0.1";
    unsigned short port = 8090;
    // The web build's site, served at `/`; empty: none.
    std::string siteDir;
    int ioThreads = 2;
    // Threads for the requests' store work and verification, which block.
    int workerThreads = 8;
};

// HTTP and WebSocket on one port (Boost.Beast): the protocol under /v1, health under /healthz
// and /readyz, the site everywhere else.
class HttpServer {
  public:
    HttpServer(Api& api, EventHub& hub, HttpServerOptions options);
    ~HttpServer();
    // Binds; throws when the address cannot be had. The port chosen (for port 0).
    unsigned short start();
    // Stops accepting, closes every connection and waits for the threads.
    void stop();

    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace pitcrew::server
