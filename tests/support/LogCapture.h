/*
 * Collects the text of every Qt log message while an instance exists. The constructor installs a
 * static handler and keeps the one it replaced; the handler appends each message under a mutex and
 * then passes it on; the destructor restores the replaced handler. Only the instance in s_active
 * receives messages.
 */
#pragma once
// Everything written to Qt's log (by any thread) while an instance lives; the lines still reach
// the log as before.
#include <QMutex>
#include <QStringList>
#include <QtGlobal>

class LogCapture
{
public:
    LogCapture() : m_previous(qInstallMessageHandler(&LogCapture::handle)) { s_active = this; }
    ~LogCapture()
    {
        qInstallMessageHandler(m_previous);
        s_active = nullptr;
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QStringList lines() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_lines;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        LogCapture* self = s_active;
        if (!self)
            return;
        {
            const QMutexLocker lock(&self->m_mutex);
            self->m_lines << text;
        }
        // Passing the message on keeps the usual output; when no handler was installed before, the
        // message is only recorded.
        if (self->m_previous)
            self->m_previous(type, context, text);
    }

    static inline LogCapture* s_active = nullptr;
    QtMessageHandler m_previous;
    mutable QMutex m_mutex;
    QStringList m_lines;
};
