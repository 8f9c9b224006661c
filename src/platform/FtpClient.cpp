/*
 * Talks FTP through libcurl, which is loaded when the first connection is made. connectToHost sets
 * up one easy handle with the login, TLS and timeout options, and proves the login by listing the
 * starting folder. changeDir and download then reuse that handle, changing only the URL, the
 * listing mode and the write callback. The current folder is kept on the client as path segments.
 * Failures leave a libcurl code and text for errorCode and errorText, and calls made before a
 * successful connection return false.
 */
#include "platform/FtpClient.h"

#include "platform/DiagnosticLog.h"

#include <QSaveFile>
#include <QUrl>
#include <curl/curl.h>
#include <dlfcn.h>
#include <mutex>
#include <optional>

namespace {

// libcurl and the two dozen libraries it needs are loaded with the first connection, on the
// thread that makes it, not with the program: most sessions never use FTP. The header still
// gives the types and constants.
struct Curl
{
    // Each pointer has the exact type of the header's declaration, so calls through it are checked
    // as direct calls would be.
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_perform) easy_perform = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
};

template <typename F> bool resolve(void* library, const char* name, F& function)
{
    function = reinterpret_cast<F>(dlsym(library, name));
    return function != nullptr;
}

// The loaded library, or null (with the reason in *error) when it cannot be loaded.
const Curl* loadCurl(QString* error)
{
    // The load runs once per process under call_once; a failure is cached with its reason and
    // never retried.
    static std::once_flag once;
    static Curl api;
    static bool loaded = false;
    static QString failure;
    std::call_once(once, [] {
        // RTLD_NOW binds every symbol at load time, so a broken library fails here rather than in
        // the middle of a transfer; RTLD_LOCAL keeps its symbols out of the global namespace.
        void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            failure = QString::fromLocal8Bit(dlerror());
            return;
        }
        // The chain stops at the first missing function, and curl_global_init only runs once every
        // pointer is resolved.
        loaded = resolve(library, "curl_global_init", api.global_init) &&
                 resolve(library, "curl_easy_init", api.easy_init) &&
                 resolve(library, "curl_easy_setopt", api.easy_setopt) &&
                 resolve(library, "curl_easy_perform", api.easy_perform) &&
                 resolve(library, "curl_easy_cleanup", api.easy_cleanup) &&
                 resolve(library, "curl_easy_strerror", api.easy_strerror) &&
                 api.global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
        if (!loaded)
            failure = QStringLiteral("libcurl.so.4 lacks a function or did not initialise");
    });
    if (!loaded)
        *error = failure;
    return loaded ? &api : nullptr;
}

} // namespace

struct FtpClient::Impl
{
    FtpSettings settings;
    const Curl* api = nullptr; // set while connected
    CURL* curl = nullptr;
    QStringList folder; // current folder, segments from the root
    // This flag is sticky: once any absolute folder is entered, every later URL starts from the
    // server root.
    bool absolute = false;
    bool connected = false;
    QString errorText;
    int errorCode = 0;
    // libcurl writes its detailed message here through CURLOPT_ERRORBUFFER; perform empties the
    // buffer first, so an old message is never reported again.
    char errorBuffer[CURL_ERROR_SIZE] = {};
    // Both pointers belong to the caller, and progress is set only for the length of one download.
    const Progress* progress = nullptr; // of the running download
    const std::atomic<bool>* cancel = nullptr;

    static int progressCallback(void* p, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t)
    {
        const auto* d = static_cast<const Impl*>(p);
        if (d->progress && *d->progress)
            (*d->progress)(qint64(now), qint64(total));
        // Non-zero makes libcurl stop the transfer (CURLE_ABORTED_BY_CALLBACK).
        return d->cancel && d->cancel->load() ? 1 : 0;
    }

    QString url(const QStringList& segments, bool fromRoot) const
    {
        QString path;
        for (const QString& s : segments)
            path += QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(s));
        // "%2F" first makes the path absolute on servers whose login folder is not the root.
        return QStringLiteral("ftp://") + settings.host + QLatin1Char(':') + QString::number(settings.port) +
               QLatin1Char('/') + (fromRoot ? QStringLiteral("%2F") : QString()) + path.mid(1);
    }

    // A path with ".." fails before anything is sent.
    bool refusePath(const QString& what)
    {
        errorCode = int(CURLE_URL_MALFORMAT);
        errorText = QStringLiteral("a path with \"..\" is not sent to the server");
        DiagnosticLog::record(what, errorCode);
        return false;
    }

    // Only the URL and the listing mode change from call to call. On failure, the detailed buffer
    // is preferred over the generic text for the code.
    bool perform(const QString& target, bool listOnly)
    {
        errorBuffer[0] = 0;
        const QByteArray u = target.toUtf8();
        api->easy_setopt(curl, CURLOPT_URL, u.constData());
        api->easy_setopt(curl, CURLOPT_DIRLISTONLY, listOnly ? 1L : 0L);
        const CURLcode rc = api->easy_perform(curl);
        if (rc == CURLE_OK) {
            errorCode = 0;
            errorText.clear();
            return true;
        }
        errorCode = int(rc);
        errorText = QString::fromUtf8(errorBuffer[0] ? errorBuffer : api->easy_strerror(rc));
        return false;
    }
};

namespace {

// Reporting every byte as consumed lets a listing run to its end while its contents are dropped.
size_t discard(char*, size_t size, size_t count, void*)
{
    return size * count;
}

// Returning less than size * count, such as 0 on a write error, makes libcurl abort the transfer
// with a write error.
size_t writeToFile(char* data, size_t size, size_t count, void* file)
{
    const qint64 n = static_cast<QSaveFile*>(file)->write(data, qint64(size * count));
    return n < 0 ? 0 : size_t(n);
}

// The folders and name of a path. A ".." is never resolved nor sent: the paths are built from
// the database's texts, and one of them must not lead out of the folder the others name.
std::optional<QStringList> splitPath(const QString& path)
{
    QStringList out;
    for (const QString& s : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (s == u"..")
            return std::nullopt;
        if (s != u".")
            out << s;
    }
    return out;
}

} // namespace

FtpClient::FtpClient(FtpSettings settings) : d(new Impl)
{
    d->settings = std::move(settings);
}

FtpClient::~FtpClient()
{
    // Disconnecting first releases the handle while d and its api are still alive.
    disconnectFromHost();
    delete d;
}

bool FtpClient::connectToHost()
{
    disconnectFromHost();
    // Without libcurl the call fails as when the server cannot be reached.
    QString unloaded;
    d->api = loadCurl(&unloaded);
    if (!d->api) {
        d->errorCode = int(CURLE_FAILED_INIT);
        d->errorText = QStringLiteral("libcurl could not be loaded: ") + unloaded;
        return false;
    }
    d->curl = d->api->easy_init();
    if (!d->curl) {
        d->errorCode = int(CURLE_FAILED_INIT);
        d->errorText = QStringLiteral("libcurl could not start");
        return false;
    }
    // libcurl copies string options, so these buffers may go away when the function ends.
    const QByteArray user = d->settings.user.toUtf8(), pass = d->settings.password.toUtf8(),
                     caFile = d->settings.caFile.toLocal8Bit();
    d->api->easy_setopt(d->curl, CURLOPT_USERNAME, user.constData());
    d->api->easy_setopt(d->curl, CURLOPT_PASSWORD, pass.constData());
    d->api->easy_setopt(d->curl, CURLOPT_ERRORBUFFER, d->errorBuffer);
    // CURLUSESSL_ALL refuses the login before the user name and password are sent in plain text.
    d->api->easy_setopt(d->curl, CURLOPT_USE_SSL,
                        long(d->settings.requireTls ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    if (!caFile.isEmpty())
        d->api->easy_setopt(d->curl, CURLOPT_CAINFO, caFile.constData());
    d->api->easy_setopt(d->curl, CURLOPT_FTP_USE_EPSV, 1L);
    d->api->easy_setopt(d->curl, CURLOPT_TRANSFERTEXT, 0L);
    d->api->easy_setopt(d->curl, CURLOPT_NOPROXY, "*");
    d->api->easy_setopt(d->curl, CURLOPT_CONNECTTIMEOUT, 20L);
    // Every wait is bounded: a server that stops answering or sending fails the call.
    const long stall = long(d->settings.stallTimeoutSeconds);
    d->api->easy_setopt(d->curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, stall);
    // A transfer that moves less than one byte per second for the stall time is aborted.
    d->api->easy_setopt(d->curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    d->api->easy_setopt(d->curl, CURLOPT_LOW_SPEED_TIME, stall);
    d->api->easy_setopt(d->curl, CURLOPT_NOSIGNAL, 1L);
    d->api->easy_setopt(d->curl, CURLOPT_WRITEFUNCTION, discard);
    // Progress reporting must be on for progressCallback to run, and the cancel flag is checked
    // there.
    d->api->easy_setopt(d->curl, CURLOPT_NOPROGRESS, 0L);
    d->api->easy_setopt(d->curl, CURLOPT_XFERINFOFUNCTION, Impl::progressCallback);
    d->api->easy_setopt(d->curl, CURLOPT_XFERINFODATA, d);
    d->folder.clear();
    d->absolute = false;
    // A URL ending in a slash is a folder to libcurl, so the login is proved by listing the
    // starting folder.
    d->connected = d->perform(d->url({}, false) + QLatin1Char('/'), true);
    if (!d->connected) {
        DiagnosticLog::record(QStringLiteral("ftp conexion"), d->errorCode);
        // A failed connect frees the handle, so curl is null whenever connected is false after
        // connectToHost.
        d->api->easy_cleanup(d->curl);
        d->curl = nullptr;
    }
    return d->connected;
}

bool FtpClient::changeDir(const QString& folder)
{
    if (!d->connected)
        return false;
    const bool absolute = folder.startsWith(QLatin1Char('/'));
    const auto path = splitPath(folder);
    if (!path)
        return d->refusePath(QStringLiteral("ftp carpeta"));
    // For example, inside {"pub"}, "v2/x" targets {"pub","v2","x"}, while "/v2" targets {"v2"} and
    // makes later URLs absolute.
    const QStringList target = absolute ? *path : d->folder + *path;
    const bool wasAbsolute = d->absolute;
    d->absolute = d->absolute || absolute;
    d->api->easy_setopt(d->curl, CURLOPT_WRITEFUNCTION, discard);
    if (!d->perform(d->url(target, d->absolute) + QLatin1Char('/'), true)) {
        DiagnosticLog::record(QStringLiteral("ftp carpeta"), d->errorCode);
        // A refused folder restores the old absolute flag and keeps the old folder, so the state
        // matches the last folder the server accepted.
        d->absolute = wasAbsolute;
        return false;
    }
    d->folder = target;
    return true;
}

bool FtpClient::download(const QString& remoteName, const QString& localPath, const Progress& progress)
{
    if (!d->connected)
        return false;
    const auto path = splitPath(remoteName);
    if (!path)
        return d->refusePath(QStringLiteral("ftp descarga"));
    // QSaveFile writes to a temporary file and replaces localPath only on commit, so a failed or
    // cancelled download leaves any previous file in place.
    QSaveFile file(localPath);
    if (!file.open(QIODevice::WriteOnly)) {
        d->errorCode = int(CURLE_WRITE_ERROR);
        d->errorText = file.errorString();
        DiagnosticLog::record(QStringLiteral("ftp descarga"), d->errorCode);
        return false;
    }
    d->api->easy_setopt(d->curl, CURLOPT_WRITEFUNCTION, writeToFile);
    d->api->easy_setopt(d->curl, CURLOPT_WRITEDATA, &file);
    d->progress = &progress;
    // A name starting with a slash is taken from the root; any other name is joined to the current
    // folder, and is absolute if that folder is.
    const bool fromRoot = remoteName.startsWith(QLatin1Char('/'));
    const QStringList target = fromRoot ? *path : d->folder + *path;
    const bool ok = d->perform(d->url(target, fromRoot || d->absolute), false);
    d->progress = nullptr;
    // The callbacks are restored before any check, so no later listing writes into this QSaveFile
    // once it is gone.
    d->api->easy_setopt(d->curl, CURLOPT_WRITEFUNCTION, discard);
    d->api->easy_setopt(d->curl, CURLOPT_WRITEDATA, nullptr);
    if (!ok) {
        DiagnosticLog::record(QStringLiteral("ftp descarga"), d->errorCode);
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        d->errorCode = int(CURLE_WRITE_ERROR);
        d->errorText = file.errorString();
        DiagnosticLog::record(QStringLiteral("ftp descarga"), d->errorCode);
        return false;
    }
    return true;
}

void FtpClient::disconnectFromHost()
{
    if (d->curl) {
        d->api->easy_cleanup(d->curl);
        d->curl = nullptr;
    }
    d->connected = false;
}

bool FtpClient::isConnected() const
{
    return d->connected;
}

// The flag is read in every progress callback, and setting it stops the running transfer with
// CURLE_ABORTED_BY_CALLBACK; the caller keeps the flag alive.
void FtpClient::setCancelFlag(const std::atomic<bool>* flag)
{
    d->cancel = flag;
}

QString FtpClient::errorText() const
{
    return d->errorText;
}

int FtpClient::errorCode() const
{
    return d->errorCode;
}
