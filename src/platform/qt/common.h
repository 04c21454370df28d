#pragma once

// What every part of the Qt backend uses: the program's UTF-8 strings in Qt's and back, and
// the program's pictures.

#include <QString>

#include <string>
#include <string_view>

#include "platform/backend.h"

namespace platform::qt {

inline QString qs(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
inline std::string str(const QString& text) { return text.toStdString(); }

// One of the program's pictures, built into it (with its @2x variant, which QIcon finds beside
// it): the name Qt opens it by.
inline QString picture(const std::string& name) { return QStringLiteral(":/pictures/") + qs(name); }

}  // namespace platform::qt
