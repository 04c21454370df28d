#pragma once

#include <array>
#include <string_view>

#include "questionnaires/questionnaire.h"

// Texts, scoring and buttons of the test "Любишь или любит?".
namespace love_quiz {

using questionnaires::Role;

// Each statement is answered on a four-step scale from agreement to disagreement,
// so every one of them is phrased as an assertion about the partner.
inline constexpr std::array<std::string_view, 14> Statements = {
    "Я могу доверить ему (ей) абсолютно всё.",
    "Я уверен (уверена), что он (она) хорошо ко мне относится.",
    "Он (она) принадлежит только мне.",
    "Он (она) — один (одна) из самых обаятельных людей, которых я знаю.",
    "Ради него (неё) я готов (готова) на всё.",
    "Мне хотелось бы быть похожим (похожей) на него (неё).",
    "Своими бедами и тревогами мне хочется делиться только с ним (с ней).",
    "Внутренне мы с ним (с ней) очень похожи.",
    "Я чувствую себя в ответе за его (её) благополучие.",
    "Люди проникаются к нему (к ней) симпатией с первой же встречи.",
    "Мне приятно, что он (она) доверяет мне больше, чем другим.",
    "У него (неё) острый и ясный ум.",
    "Без него (неё) мне было бы очень тяжело жить.",
    "У нас с ним (с ней) всегда одинаковое настроение.",
};

inline constexpr std::string_view QuestionPrefix = "Вы отвечаете на вопрос № ";

// The same scale for every statement, from agreement to disagreement; agreement earns more.
inline constexpr std::array<questionnaires::AnswerButton, 4> AnswerButtons{{
    {"Button1", 1, "1"},  // "Да, это так"
    {"Button2", 2, "2"},  // "Вероятно это так"
    {"Button3", 3, "3"},  // "Вряд ли это так"
    {"Button4", 4, "4"},  // "Это совсем не так"
}};
// Points by answer code.
inline constexpr std::array Points{4, 3, 2, 1};

inline constexpr std::array<questionnaires::RoleButton, 4> RoleButtons{{
    {"Button5", Role::ExitTest},
    {"Button7", Role::Restart},
    {"Button6", Role::ExitProgram},
    {"RxSpeedButton1", Role::Help},
}};

inline constexpr std::string_view ClosingLine = "Поздравляю, Вы прошли тест \"Любишь или любит?\".";

// Shown in a small fixed box, hence two lines and a short second one.
inline constexpr std::string_view Key =
    "Максимальная оценка — 56 баллов, минимальная — 14 баллов.\n"
    "От 14 до 28 баллов — о положительных чувствах не может быть и речи. "
    "От 43 до 56 баллов — в ваших отношениях царят любовь и симпатия. "
    "Середина, от 29 до 42 баллов, возможно, говорит о том, что счастье "
    "заключается не в одной только любви.";

}  // namespace love_quiz
