#!/usr/bin/env bash
# scripts/check-parts must name each kind of crossing in a small tree, and pass a clean one.
set -uo pipefail
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree"/{app,help,questionnaires/love,questionnaires/sex,platform/qt,platform/win32,platform/web,platform/recording}
printf '#include "platform/form.h"\n#include "help/help_viewer.h"\n#include "questionnaires/catalogue.h"\n' >"$tree/app/ok.cpp"
printf '#include "questionnaires/love/love_quiz.h"\n#include "questionnaires/sex/sex_quiz.h"\n' >"$tree/questionnaires/catalogue.cpp"
printf '#include "questionnaires/questionnaire.h"\n#include "questionnaires/love/love_content.h"\n' >"$tree/questionnaires/love/love_quiz.cpp"
printf '#include <emscripten.h>\n#include "platform/posix/files.h"\n' >"$tree/platform/web/ok.cpp"
printf '#include <QWidget>\n' >"$tree/help/qt_in_help.cpp"
printf '#include "app/main_window.h"\n' >"$tree/platform/form_knows_app.h"
printf '#include "app/main_window.h"\n' >"$tree/questionnaires/reaches_app.cpp"
printf '#include "questionnaires/love/love_quiz.h"\n' >"$tree/app/reaches_a_questionnaire.cpp"
printf '#include "questionnaires/love/love_content.h"\n' >"$tree/questionnaires/sex/sees_love.cpp"
printf '#include "questionnaires/sex/sex_quiz.h"\n' >"$tree/questionnaires/questionnaire.cpp"
printf '#include <windows.h>\n' >"$tree/app/windows_in_app.cpp"
printf '#include <emscripten.h>\n' >"$tree/app/browser_in_app.cpp"
printf '#include "platform/win32/widgets.h"\n' >"$tree/platform/qt/meets_win32.cpp"
printf '#include "platform/qt/widgets.h"\n' >"$tree/platform/recording/meets_qt.cpp"
printf '#include <emscripten.h>\n' >"$tree/platform/browser_in_neutral.cpp"
printf '#include "platform/web/dom.h"\n' >"$tree/platform/qt/meets_web.cpp"
printf '#include <QWidget>\n' >"$tree/platform/web/meets_qt.cpp"

out=$("$check" "$tree")
status=$?
fail=0
[ $status -eq 1 ] || { echo "expected exit 1, got $status"; fail=1; }
for expected in help/qt_in_help.cpp:1 platform/form_knows_app.h:1 questionnaires/reaches_app.cpp:1 \
    app/reaches_a_questionnaire.cpp:1 questionnaires/sex/sees_love.cpp:1 questionnaires/questionnaire.cpp:1 \
    app/windows_in_app.cpp:1 app/browser_in_app.cpp:1 platform/qt/meets_win32.cpp:1 \
    platform/recording/meets_qt.cpp:1 platform/browser_in_neutral.cpp:1 platform/qt/meets_web.cpp:1 \
    platform/web/meets_qt.cpp:1; do
    grep -q "^$expected:" <<<"$out" || { echo "not reported: $expected"; fail=1; }
done
for permitted in app/ok.cpp questionnaires/catalogue.cpp questionnaires/love/love_quiz.cpp platform/web/ok.cpp; do
    grep -q "^$permitted" <<<"$out" && { echo "a permitted include was reported: $permitted"; fail=1; }
done

rm "$tree"/help/* "$tree"/platform/*.h "$tree"/platform/*.cpp "$tree"/questionnaires/reaches_app.cpp \
    "$tree"/questionnaires/questionnaire.cpp "$tree"/questionnaires/sex/* \
    "$tree"/app/{reaches_a_questionnaire,windows_in_app,browser_in_app}.cpp "$tree"/platform/qt/* \
    "$tree"/platform/recording/* "$tree"/platform/web/meets_qt.cpp
"$check" "$tree" >/dev/null || { echo "a clean tree failed"; "$check" "$tree"; fail=1; }
[ $fail -eq 0 ] && echo "check-parts reports every crossing"
exit $fail
