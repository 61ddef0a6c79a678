/*
 * Decides which game server this run talks to and owns the embedded one if it is needed. The rest
 * of the game learns the address only through the server.baseUrl setting.
 */
#include "app/OnlineServer.h"

#include "platform/settings/Settings.h"
#include "zentara/server/EmbeddedServer.h"

namespace zentara {

OnlineServer OnlineServer::Start(const std::string& dataDirectory, std::string* problem) {
    OnlineServer online;
    if (!platform::Settings::GetString("server.baseUrl").empty()) return online;
    server::EmbeddedServerOptions options;
    options.sqlitePath = dataDirectory + "/server.sqlite";
    std::string error;
    online.server_ = server::EmbeddedServer::Start(options, &error);
    if (!online.server_) {
        if (problem) *problem = "the embedded game server did not start (" + error + "); playing offline";
        return online;
    }
    // Written only after a successful start, so a failed one leaves the setting empty and senders
    // that check it stay quiet.
    platform::Settings::SetString("server.baseUrl", online.server_->BaseUrl());
    return online;
}

// The moves and the destructor are defaulted here because the header only forward-declares
// EmbeddedServer, and unique_ptr needs the complete type to delete it.
OnlineServer::OnlineServer(OnlineServer&&) noexcept = default;
OnlineServer& OnlineServer::operator=(OnlineServer&&) noexcept = default;

// Requests of the game still in flight get their answer or a closed connection; either is handled.
OnlineServer::~OnlineServer() = default;

}  // namespace zentara
