#pragma once

// What every part of the Qt backend uses: the program's UTF-8 strings in Qt's and back, and
// the program's own files.

#include <QFile>
#include <QString>

#include <string>
#include <string_view>

#include "platform/backend.h"

namespace platform::qt {

inline QString qs(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
inline std::string str(const QString& text) { return text.toStdString(); }

// The first of the program's folders that holds the file, or an empty path.
inline QString dataFile(const Backend& backend, const std::string& name) {
    for (const auto& dir : backend.dataDirectories()) {
        const QString path = QString::fromStdString((dir / name).string());
        if (QFile::exists(path)) return path;
    }
    return {};
}

}  // namespace platform::qt
