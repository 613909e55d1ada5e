#include "platform/fonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QString>

namespace {
void AddFontFile(const char* path) {
    const QString file = QString::fromLatin1(path);
    if (QFile::exists(file)) QFontDatabase::addApplicationFont(file);
}
}  // namespace

void AddLayoutFonts() {
    AddFontFile(kLayoutFontFile);
    AddFontFile(kLayoutBoldFontFile);
}
