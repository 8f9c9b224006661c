#pragma once
// FTP client on libcurl: passive mode, binary transfers, TLS when the server offers it (or,
// when required, no transfer at all without TLS).
// Blocking: call it from an I/O thread, never from the window's thread.
#include <QString>
#include <atomic>
#include <functional>

struct FtpSettings
{
    QString host;
    int port = 21;
    QString user;
    QString password;
    // How long the server may go without answering or sending data before a call fails.
    int stallTimeoutSeconds = 30;
    // Refuse a server that offers no TLS, instead of going on in plain text.
    bool requireTls = false;
    // Certificate authorities the server's certificate must chain to (empty: the system's).
    QString caFile;
};

class FtpClient
{
public:
    // Progress in bytes: received so far and total (0 when the server did not say).
    using Progress = std::function<void(qint64 received, qint64 total)>;

    explicit FtpClient(FtpSettings settings);
    ~FtpClient();
    FtpClient(const FtpClient&) = delete;
    FtpClient& operator=(const FtpClient&) = delete;

    // Logs in; false with errorText set on failure.
    bool connectToHost();
    // A path holding a ".." folder is refused (errorCode 3) without being sent: no call leads
    // above the folders its path names.
    // Changes the current folder (absolute, or relative to the current one).
    bool changeDir(const QString& folder);
    // Downloads remoteName (from the root when it starts with "/", else relative to the current
    // folder) into localPath. The file is
    // written to a temporary file beside localPath and renamed only when complete: a failed
    // transfer leaves localPath as it was.
    bool download(const QString& remoteName, const QString& localPath, const Progress& progress = {});
    void disconnectFromHost();
    bool isConnected() const;
    // Makes the running and later calls stop, failing, soon after *flag turns true (another
    // thread may set it); null for never. The flag must outlive the calls.
    void setCancelFlag(const std::atomic<bool>* flag);

    // Reason of the last failure, without the password.
    QString errorText() const;
    // libcurl's code of the last failure (78: remote file missing, 9: folder missing, 67: login refused).
    int errorCode() const;

private:
    struct Impl;
    Impl* d;
};
