// Replays every file of a fuzz corpus through the fuzz target it is linked
// with, for builds without the fuzzing engine (the CTest cases). A crash, a
// sanitizer report or a broken oracle fails the run; an input the parser only
// refuses is expected. Folders after "--optional" are seeds from the public
// suites, which a clone may not have: an absent one is left out with a line
// that names it.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s corpus-directory-or-file... [--optional directory...]\n", argv[0]);
        return 2;
    }
    int replayed = 0;
    bool optional = false;
    for (int i = 1; i < argc; ++i) {
        QStringList files;
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("--optional")) {
            optional = true;
            continue;
        }
        if (optional && !QFileInfo::exists(arg)) {
            std::printf("public test suites not found: %s (set LARKFEN_FIXTURES)\n", qPrintable(arg));
            continue;
        }
        if (QFileInfo(arg).isDir()) {
            const QDir dir(arg);
            for (const QString& name : dir.entryList(QDir::Files, QDir::Name))
                files << dir.filePath(name);
        } else {
            files << arg;
        }
        for (const QString& file : files) {
            QFile f(file);
            if (!f.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot read %s\n", qPrintable(file));
                return 1;
            }
            const QByteArray bytes = f.readAll();
            LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                   std::size_t(bytes.size()));
            ++replayed;
        }
    }
    std::printf("replayed %d inputs\n", replayed);
    return replayed > 0 ? 0 : 1;
}
