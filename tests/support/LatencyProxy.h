#pragma once
// A TCP proxy on loopback in front of a test server, run on a thread of its own: every byte is
// delayed by half the round trip in each direction, as on a slow network. It counts the round
// trips clients wait for, from the protocol. It can also stop
// forwarding altogether, with the connections left open: a network that silently drops
// everything (Wi-Fi gone, a NAT that forgot the connection), which only timeouts detect.
#include "data/DbTypes.h"

#include <QByteArray>
#include <QList>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

class LatencyProxy
{
public:
    LatencyProxy(int targetPort, int rttMs);
    ~LatencyProxy();
    LatencyProxy(const LatencyProxy&) = delete;
    LatencyProxy& operator=(const LatencyProxy&) = delete;

    int port() const { return m_port; }
    // The same settings, reaching the server through this proxy.
    DbSettings through(DbSettings direct) const;
    void setRtt(int ms) { m_rttMs = ms; }
    // A new connection costs what it costs on a real link: the TCP handshake and the server's
    // greeting before the login, three round trips in all. Without it the proxy's own connect to
    // the server is free, and a connection costs one and a half.
    void setRealConnect(bool on) { m_realConnect = on; }
    // Round trips clients waited for so far: each time a client speaks after the server did
    // (a command, a multi-statement batch, the login), not counting the goodbye that waits for
    // nothing; plus what each connection costs before its login.
    double roundTrips() const { return m_turns + m_connections * (m_realConnect ? 2.0 : 0.5); }
    // Stops (true) or resumes forwarding in both directions, on every connection.
    void stall(bool on) { m_stalled = on; }
    // The next connection whose client sends `text` stops there (that chunk is held too), in
    // both directions; the other connections go on.
    void stallOn(const QByteArray& text);
    // The connection that stallOn stopped has not sent its text yet.
    bool stallPending();
    // Connections stopped by stallOn go on.
    void resume() { ++m_resumes; }
    // Connections accepted so far.
    int connections() const { return m_connections; }
    // Counts the commands clients send from now on (MySQL protocol packets that start a command,
    // a goodbye excepted);
    // the k-th is not passed on: its connection is closed instead, as a network that drops in the
    // middle of an operation. 0 only counts.
    void cutAtCommand(int k);
    // Counts the same way; the k-th goes on to the server whole, and its connection then drops
    // before any of the answer reaches the client: the client hears of it only once the server
    // has run the command and closed its side, as when a link fails while the answer is on its way.
    void loseAnswerTo(int k);
    // Commands passed on since cutAtCommand or loseAnswerTo, and the start of each one's text (of
    // each of its statements, joined by "\n;\n", for a batch).
    int commands() const { return m_commands; }
    QList<QByteArray> commandTexts();

private:
    void loop();
    // Counts the commands starting in bytes read from a client; true when the connection ends
    // with these bytes: the one to cut is among them (the bytes end before it), or the one whose
    // answer is lost ends in them (the bytes end with it).
    bool cut(void* link, std::vector<char>& bytes);
    // Counts a round trip when a client speaks after the server did.
    void countTurn(void* link, const std::vector<char>& bytes);

    int m_listen = -1;
    int m_port = 0;
    int m_targetPort = 0;
    int m_wake[2] = {-1, -1};
    std::atomic<int> m_rttMs;
    std::atomic<bool> m_stalled = false;
    std::atomic<bool> m_stop = false;
    std::atomic<int> m_connections = 0;
    std::atomic<int> m_resumes = 0;
    std::atomic<int> m_cutAt = 0;
    std::atomic<int> m_loseAt = 0;
    std::atomic<int> m_commands = 0;
    std::atomic<bool> m_realConnect = false;
    std::atomic<int> m_turns = 0;
    std::mutex m_mutex;
    QByteArray m_stallText;
    QList<QByteArray> m_commandTexts;
    std::thread m_thread;
};
