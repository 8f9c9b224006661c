#include "support/LatencyProxy.h"

#include <QtGlobal>
#include <arpa/inet.h>
#include <chrono>
#include <deque>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Bytes read from one side, due on the other side at a given time; empty bytes mark the end.
struct Chunk
{
    Clock::time_point due;
    std::vector<char> bytes;
};

struct Direction
{
    int from = -1;
    int to = -1;
    std::deque<Chunk> pending;
    bool ended = false; // the end was read; it is passed on once the bytes before it are
    bool closed = false;
    Clock::time_point notBefore{}; // nothing goes on before (the modelled connect)
};

// Where the client's MySQL packets begin: a 4-byte header (3-byte length, sequence number) and
// the payload. A packet with sequence number 0 starts a command.
struct PacketReader
{
    unsigned char header[4] = {};
    int headerBytes = 0;
    size_t payloadLeft = 0;

    // Offsets in `bytes` where commands begin (a header split across reads counts where it ends).
    std::vector<size_t> commandStarts(const std::vector<char>& bytes)
    {
        std::vector<size_t> starts;
        for (size_t i = 0; i < bytes.size();) {
            if (payloadLeft > 0) {
                const size_t take = std::min(payloadLeft, bytes.size() - i);
                i += take;
                payloadLeft -= take;
                continue;
            }
            header[headerBytes++] = static_cast<unsigned char>(bytes[i++]);
            if (headerBytes < 4)
                continue;
            headerBytes = 0;
            payloadLeft = size_t(header[0]) | size_t(header[1]) << 8 | size_t(header[2]) << 16;
            if (header[3] == 0)
                starts.push_back(i >= 4 ? i - 4 : 0);
        }
        return starts;
    }
};

struct Link
{
    Direction up, down;
    PacketReader reader;
    bool stalled = false;
    bool serverSpoke = true; // the client's next bytes start a round trip
    bool deaf = false;       // the server's answers go nowhere (an answer lost on the way)
    bool losing = false;     // the rest of the command whose answer is lost is still to pass
    bool done() const { return up.closed && down.closed; }
};

int listenOnLoopback(int* port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 16) != 0)
        qFatal("latency proxy: cannot listen");
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    *port = ntohs(a.sin_port);
    return fd;
}

int connectLoopback(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(quint16(port));
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

void sendAll(int fd, const std::vector<char>& bytes)
{
    size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        sent += size_t(n);
    }
}

} // namespace

LatencyProxy::LatencyProxy(int targetPort, int rttMs) : m_targetPort(targetPort), m_rttMs(rttMs)
{
    m_listen = listenOnLoopback(&m_port);
    if (::pipe(m_wake) != 0)
        qFatal("latency proxy: no pipe");
    m_thread = std::thread([this] { loop(); });
}

LatencyProxy::~LatencyProxy()
{
    m_stop = true;
    const char c = 0;
    (void)!::write(m_wake[1], &c, 1);
    m_thread.join();
    ::close(m_listen);
    ::close(m_wake[0]);
    ::close(m_wake[1]);
}

void LatencyProxy::stallOn(const QByteArray& text)
{
    const std::lock_guard lock(m_mutex);
    m_stallText = text;
}

void LatencyProxy::cutAtCommand(int k)
{
    const std::lock_guard lock(m_mutex);
    m_commands = 0;
    m_commandTexts.clear();
    m_cutAt = k;
    m_loseAt = 0;
}

void LatencyProxy::loseAnswerTo(int k)
{
    const std::lock_guard lock(m_mutex);
    m_commands = 0;
    m_commandTexts.clear();
    m_cutAt = 0;
    m_loseAt = k;
}

QList<QByteArray> LatencyProxy::commandTexts()
{
    const std::lock_guard lock(m_mutex);
    return m_commandTexts;
}

bool LatencyProxy::stallPending()
{
    const std::lock_guard lock(m_mutex);
    return !m_stallText.isEmpty();
}

DbSettings LatencyProxy::through(DbSettings direct) const
{
    direct.host = QStringLiteral("127.0.0.1");
    direct.port = m_port;
    return direct;
}

namespace {

// The start of each statement of a command's text (a batch joins its statements with "\n;\n").
QByteArray inicios(const QByteArray& text)
{
    QList<QByteArray> starts;
    for (qsizetype from = 0;;) {
        const qsizetype at = text.indexOf("\n;\n", from);
        starts.append(text.mid(from, at < 0 ? -1 : at - from).left(60));
        if (at < 0)
            return starts.join("\n;\n");
        from = at + 3;
    }
}

} // namespace

void LatencyProxy::countTurn(void* link, const std::vector<char>& bytes)
{
    Link* l = static_cast<Link*>(link);
    if (!l->serverSpoke)
        return;
    l->serverSpoke = false;
    // COM_QUIT alone: the client says goodbye and waits for nothing.
    static const std::vector<char> quit{1, 0, 0, 0, 1};
    if (bytes != quit)
        ++m_turns;
}

bool LatencyProxy::cut(void* link, std::vector<char>& bytes)
{
    Link* l = static_cast<Link*>(link);
    const std::lock_guard lock(m_mutex);
    if (l->losing) {
        const size_t rest = std::min(l->reader.payloadLeft, bytes.size());
        l->reader.payloadLeft -= rest;
        bytes.resize(rest);
        l->losing = l->reader.payloadLeft > 0;
        return !l->losing;
    }
    for (const size_t start : l->reader.commandStarts(bytes)) {
        // A goodbye (COM_QUIT) is not a command of the write under test: the disconnect of an
        // earlier step may still be on its way.
        if (start + 4 < bytes.size() && bytes[start + 4] == 1)
            continue;
        if (m_cutAt > 0 && m_commands + 1 == m_cutAt) {
            bytes.resize(start);
            m_cutAt = 0;
            return true;
        }
        ++m_commands;
        // The packet's length, the command byte, then the statements' text.
        const size_t length = size_t(uchar(bytes[start])) | size_t(uchar(bytes[start + 1])) << 8 |
                              size_t(uchar(bytes[start + 2])) << 16;
        const size_t text = std::min(bytes.size(), start + 5);
        const size_t end = std::min(bytes.size(), start + 4 + length);
        m_commandTexts.append(inicios(QByteArray(bytes.data() + text, qsizetype(end - text))));
        if (m_loseAt > 0 && m_commands == m_loseAt) {
            m_loseAt = 0;
            l->deaf = true;
            // The command goes on whole (in later reads too, when it is longer than these bytes).
            l->losing = start + 4 + length > bytes.size();
            bytes.resize(end);
            return !l->losing;
        }
    }
    return false;
}

void LatencyProxy::loop()
{
    std::vector<Link*> links;
    int resumes = m_resumes;
    while (!m_stop) {
        if (resumes != m_resumes) {
            resumes = m_resumes;
            for (Link* l : links)
                l->stalled = false;
        }
        const bool all = m_stalled;
        std::vector<pollfd> fds{{m_listen, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        std::vector<std::pair<Link*, Direction*>> readers;
        auto next = Clock::now() + std::chrono::milliseconds(20); // looks at the stall flag again
        for (Link* l : links) {
            const bool stalled = all || l->stalled;
            for (Direction* d : {&l->up, &l->down}) {
                if (!d->ended && !stalled) {
                    fds.push_back({d->from, POLLIN, 0});
                    readers.push_back({l, d});
                }
                if (!d->pending.empty() && !stalled)
                    next = std::min(next, d->pending.front().due);
            }
        }
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now()).count();
        ::poll(fds.data(), fds.size(), int(std::max<long long>(0, wait)));
        if (fds[0].revents & POLLIN) {
            const int client = ::accept(m_listen, nullptr, nullptr);
            const int server = client >= 0 ? connectLoopback(m_targetPort) : -1;
            if (server < 0) {
                if (client >= 0)
                    ::close(client);
            } else {
                const int one = 1;
                ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
                auto* l = new Link;
                l->up = {client, server, {}, false, false, {}};
                l->down = {server, client, {}, false, false, {}};
                // The TCP handshake and the greeting's wait on a real link: one and a half round
                // trips more before the greeting arrives.
                if (m_realConnect)
                    l->down.notBefore = Clock::now() + std::chrono::microseconds(m_rttMs * 1500);
                links.push_back(l);
                ++m_connections;
            }
        }
        if (fds[1].revents & POLLIN) {
            char buf[16];
            (void)!::read(m_wake[0], buf, sizeof buf);
        }
        const auto delay = std::chrono::microseconds(m_rttMs * 500);
        for (size_t i = 0; i < readers.size(); ++i) {
            if (!(fds[i + 2].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            auto [l, d] = readers[i];
            std::vector<char> buf(65536);
            const ssize_t n = ::recv(d->from, buf.data(), buf.size(), 0);
            buf.resize(n > 0 ? size_t(n) : 0);
            if (d == &l->up && n > 0) {
                const std::lock_guard lock(m_mutex);
                if (!m_stallText.isEmpty() &&
                    QByteArray::fromRawData(buf.data(), qsizetype(buf.size())).contains(m_stallText)) {
                    l->stalled = true;
                    m_stallText.clear();
                }
            }
            d->ended = n <= 0;
            if (d == &l->up && n > 0)
                countTurn(l, buf);
            else if (n > 0)
                l->serverSpoke = true;
            if (d == &l->up && n > 0 && cut(l, buf))
                d->ended = true; // the rest of this client's bytes are dropped
            if (d == &l->down && n > 0 && l->deaf)
                continue;
            const auto due = std::max(Clock::now(), d->notBefore) + delay;
            d->pending.push_back({due, std::move(buf)});
            if (d->ended && n > 0)
                d->pending.push_back({due, {}});
        }
        const auto now = Clock::now();
        for (Link* l : links) {
            if (m_stalled || l->stalled)
                continue;
            for (Direction* d : {&l->up, &l->down}) {
                while (!d->pending.empty() && d->pending.front().due <= now) {
                    Chunk c = std::move(d->pending.front());
                    d->pending.pop_front();
                    if (c.bytes.empty()) {
                        ::shutdown(d->to, SHUT_WR);
                        d->closed = true;
                    } else {
                        sendAll(d->to, c.bytes);
                    }
                }
            }
        }
        for (auto it = links.begin(); it != links.end();) {
            if ((*it)->done()) {
                ::close((*it)->up.from);
                ::close((*it)->down.from);
                delete *it;
                it = links.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (Link* l : links) {
        ::close(l->up.from);
        ::close(l->down.from);
        delete l;
    }
}
