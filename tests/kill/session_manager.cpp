// SPDX-License-Identifier: GPL-3.0-or-later
// A session manager of the X Session Management Protocol, as far as a test of
// a logout needs: it takes clients, and on a line "logout" on its standard input
// asks every client to save before the session ends (SaveYourself, shutdown),
// as a desktop does at logout. It prints its address first ("SESSION_MANAGER"),
// then one line per event: "registered", "done 1" (a save ended, 1 when it
// succeeded), "closed".
#include <X11/SM/SMlib.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<SmsConn> clients;

void say(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}

Status registerClient(SmsConn conn, SmPointer, char*) {
    char* id = SmsGenerateClientID(conn);
    const Status ok = SmsRegisterClientReply(conn, id);
    std::free(id);
    // A newly registered client is asked for a local save at once.
    SmsSaveYourself(conn, SmSaveLocal, False, SmInteractStyleNone, False);
    clients.push_back(conn);
    say("registered");
    return ok;
}

void interactRequest(SmsConn conn, SmPointer, int) { SmsInteract(conn); }
void interactDone(SmsConn, SmPointer, Bool) {}
void saveRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}
void phase2Request(SmsConn conn, SmPointer) { SmsSaveYourselfPhase2(conn); }
void saveDone(SmsConn, SmPointer, Bool success) { say(success ? "done 1" : "done 0"); }
void closeConnection(SmsConn conn, SmPointer, int count, char** reasons) {
    SmFreeReasons(count, reasons);
    for (auto it = clients.begin(); it != clients.end(); ++it)
        if (*it == conn) {
            clients.erase(it);
            break;
        }
    SmsCleanUp(conn);
    say("closed");
}
void setProperties(SmsConn, SmPointer, int count, SmProp** props) {
    for (int i = 0; i < count; ++i) SmFreeProperty(props[i]);
    std::free(props);
}
void deleteProperties(SmsConn, SmPointer, int count, char** names) {
    for (int i = 0; i < count; ++i) std::free(names[i]);
    std::free(names);
}
void getProperties(SmsConn conn, SmPointer) { SmsReturnProperties(conn, 0, nullptr); }

Status newClient(SmsConn, SmPointer, unsigned long* mask, SmsCallbacks* cb, char**) {
    *mask = ~0UL;
    cb->register_client.callback = registerClient;
    cb->interact_request.callback = interactRequest;
    cb->interact_done.callback = interactDone;
    cb->save_yourself_request.callback = saveRequest;
    cb->save_yourself_phase2_request.callback = phase2Request;
    cb->save_yourself_done.callback = saveDone;
    cb->close_connection.callback = closeConnection;
    cb->set_properties.callback = setProperties;
    cb->delete_properties.callback = deleteProperties;
    cb->get_properties.callback = getProperties;
    return 1;
}

// Every local client may connect: the test's own session.
Bool anyHost(char*) { return True; }

// A client that goes away is no reason to end (libICE's default handler exits).
void ignoreIoError(IceConn) {}

}  // namespace

// libICE's transport switch: the manager listens on local sockets only, not TCP.
extern "C" int _IceTransNoListen(const char* protocol);

int main() {
    char error[256] = {};
    if (!SmsInitialize("K72 test", "1.0", newClient, nullptr, anyHost, sizeof error, error)) {
        std::fprintf(stderr, "session manager: %s\n", error);
        return 1;
    }
    IceSetIOErrorHandler(ignoreIoError);
    for (const char* protocol : {"tcp", "inet", "inet6"}) _IceTransNoListen(protocol);
    int count = 0;
    IceListenObj* listeners = nullptr;
    if (!IceListenForConnections(&count, &listeners, sizeof error, error) || count == 0) {
        std::fprintf(stderr, "session manager: %s\n", error);
        return 1;
    }
    for (int i = 0; i < count; ++i) IceSetHostBasedAuthProc(listeners[i], anyHost);
    char* address = IceComposeNetworkIdList(count, listeners);
    say(address);
    std::free(address);

    std::vector<IceConn> connections;
    std::string input;
    for (;;) {
        std::vector<pollfd> fds{{STDIN_FILENO, POLLIN, 0}};
        for (int i = 0; i < count; ++i) fds.push_back({IceGetListenConnectionNumber(listeners[i]), POLLIN, 0});
        for (IceConn c : connections) fds.push_back({IceConnectionNumber(c), POLLIN, 0});
        if (::poll(fds.data(), fds.size(), -1) < 0) return 1;
        if (fds[0].revents) {
            char buffer[64];
            const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (n <= 0) {  // the test is gone
                IceFreeListenObjs(count, listeners);
                return 0;
            }
            input.append(buffer, size_t(n));
            if (input.find("logout\n") != std::string::npos) {
                input.clear();
                for (SmsConn c : clients) SmsSaveYourself(c, SmSaveBoth, True, SmInteractStyleAny, False);
            }
        }
        for (int i = 0; i < count; ++i) {
            if (!fds[size_t(1 + i)].revents) continue;
            IceAcceptStatus status;
            if (IceConn c = IceAcceptConnection(listeners[i], &status)) {
                while (IceConnectionStatus(c) == IceConnectPending)
                    if (IceProcessMessages(c, nullptr, nullptr) == IceProcessMessagesIOError) break;
                if (IceConnectionStatus(c) == IceConnectAccepted) connections.push_back(c);
            }
        }
        const size_t first = size_t(1 + count);
        std::vector<IceConn> open;
        for (size_t k = 0; k < connections.size(); ++k) {
            IceConn c = connections[k];
            if (fds[first + k].revents && IceProcessMessages(c, nullptr, nullptr) != IceProcessMessagesSuccess) {
                IceSetShutdownNegotiation(c, False);
                IceCloseConnection(c);
                continue;
            }
            open.push_back(c);
        }
        connections = open;
    }
}
