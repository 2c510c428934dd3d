// Shared pieces of the main window's tests: what held before the application
// object existed, the settings to start from, a catcher of the addresses
// handed to the desktop and the answering of the dialogs the window opens.
#pragma once

#include "app/mainwindow/HotKeys.h"
#include "app/mainwindow/MainWindowSupport.h"
#include "pixels/testsupport/OnModal.h"

#include <QApplication>
#include <QByteArray>
#include <QDesktopServices>
#include <QFile>
#include <QObject>
#include <QSettings>
#include <QUrl>

#include <cstddef>
#include <cstdint>

namespace MainWindowTest {

struct BeforeApplication
{
    std::size_t hotKeys = 0;
    bool cmykProfile = false;
    bool translation = false;
};
extern BeforeApplication beforeApplication;

// Every key of the application's settings removed, for a first start.
inline void clearSettings()
{
    QSettings& settings = MainWindowSupport::settings();
    settings.clear();
    settings.sync();
}

// Writes an 8-bit gray PNG of width x height whose image data holds only
// its first `rows` rows, each of one grey: a file that opens with a warning.
inline bool writeShortPng(const QString& path, int width, int height, int rows)
{
    const auto crc = [](const QByteArray& bytes) {
        std::uint32_t c = 0xFFFFFFFFu;
        for (const char byte : bytes) {
            c ^= std::uint8_t(byte);
            for (int k = 0; k < 8; ++k)
                c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
        }
        return c ^ 0xFFFFFFFFu;
    };
    const auto be32 = [](std::uint32_t v) {
        QByteArray b(4, '\0');
        for (int i = 0; i < 4; ++i)
            b[i] = char(v >> (24 - 8 * i));
        return b;
    };
    const auto chunk = [&](const char* type, const QByteArray& data) {
        const QByteArray body = QByteArray(type) + data;
        return be32(std::uint32_t(data.size())) + body + be32(crc(body));
    };
    QByteArray raw;
    for (int y = 0; y < rows; ++y)
        raw += '\0' + QByteArray(width, char(40 + y));
    const QByteArray header =
        be32(std::uint32_t(width)) + be32(std::uint32_t(height)) + QByteArray("\x08\0\0\0\0", 5);
    // qCompress puts the length in front of the zlib stream.
    const QByteArray png = QByteArray("\x89PNG\r\n\x1A\n", 8) + chunk("IHDR", header) +
                           chunk("IDAT", qCompress(raw).mid(4)) + chunk("IEND", QByteArray());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(png) == png.size();
}

// Takes the addresses the desktop would open, per scheme, while it lives.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    explicit UrlCatcher(const QStringList& schemes)
        : m_schemes(schemes), m_browser(qgetenv("BROWSER")),
          m_hadBrowser(qEnvironmentVariableIsSet("BROWSER"))
    {
        for (const QString& scheme : m_schemes)
            QDesktopServices::setUrlHandler(scheme, this, "take");
        // The catcher is the desktop's browser while it lives: a program that
        // exists, so that the desktop is seen to have one; it is never run.
        qputenv("BROWSER", QFile::encodeName(QCoreApplication::applicationFilePath()));
    }
    ~UrlCatcher() override
    {
        for (const QString& scheme : m_schemes)
            QDesktopServices::unsetUrlHandler(scheme);
        if (m_hadBrowser)
            qputenv("BROWSER", m_browser);
        else
            qunsetenv("BROWSER");
    }
    QList<QUrl> urls;

public slots:
    void take(const QUrl& url) { urls << url; }

private:
    QStringList m_schemes;
    QByteArray m_browser;
    bool m_hadBrowser;
};

using Qorva::TestSupport::OnModal;

} // namespace MainWindowTest
