/*
 * Holds the constant data that TForm4 runs on: reply codes, button bindings, questions with their
 * scoring replies, and result bands. TForm4's constructor passes the tables to its base class,
 * while its own methods look up question texts and scoring replies. A reply code travels from the
 * answer table to the points method, which compares it with the question's pointFor. The control
 * names used here have to match those in the form's layout.
 */
#pragma once

#include <array>
#include <string_view>

#include "questionnaires/drive/drive_quiz.h"

// Texts, scoring and buttons of the test "Насколько сильно ваше сексуальное влечение?".
namespace drive_quiz {

using questionnaires::handler;
using questionnaires::Role;
using questionnaires::TForm4;

// The codes start at 1, so a value-initialised Reply, which is 0, equals neither answer. They are
// cast to int for the answer table and again when points are counted, so both places follow a
// change made here.
enum class Reply { Yes = 1, No = 2 };   // answer codes of "Да" and "Нет"

inline constexpr std::string_view QuestionPrefix = "Вы отвечаете на вопрос №  ";  // two blanks

inline const std::array<questionnaires::AnswerButton, 2> AnswerButtons{{
    {"Button1", static_cast<int>(Reply::Yes), "1", handler(&TForm4::Button1Click)},
    {"Button2", static_cast<int>(Reply::No), "2", handler(&TForm4::Button2Click)},
}};

// Restart is bound to FormCreate, the same method the constructor calls, so a repeated run begins
// from the same state as the first one.
inline const std::array<questionnaires::RoleButton, 4> RoleButtons{{
    {"Button3", Role::ExitTest, handler(&TForm4::Button3Click)},
    {"Button5", Role::Restart, handler(&TForm4::FormCreate)},
    {"Button4", Role::ExitProgram, handler(&TForm4::Button4Click)},
    {"RxSpeedButton1", Role::Help, handler(&TForm4::RxSpeedButton1Click)},
}};

// pointFor is the reply that earns one point for the question.
struct Question {
    std::string_view text;
    // The other reply earns nothing and no reply subtracts, so a total lies between 0 and the
    // number of questions.
    Reply pointFor;
};

// Question numbers start at 1, so number 1 is element 0 and number 23 is element 22. Twenty
// questions score on Yes and three on No: answering Yes throughout gives 20 points, in the band
// from 15, and No throughout gives 3, in the band from 0. The top band needs all 23 scoring
// replies, so adding or removing a question also calls for a look at the band limits.
inline constexpr std::array<Question, 23> Questions = {{
    {"Вы занимаетесь любовью хотя бы раз в день?", Reply::Yes},
    {"Могли бы вы жить счастливо, совсем не занимаясь любовью?", Reply::No},
    {"Вы занимаетесь любовью только тогда, когда этого хочет ваш партнёр?", Reply::No},
    {"Вам нравится носить красивое нижнее бельё?", Reply::Yes},
    {"Перед близостью вы стараетесь специально возбудить партнёра?", Reply::Yes},
    {"Вам нравится экспериментировать с новыми позами?", Reply::Yes},
    {"Вас привлекают порнографические журналы?", Reply::Yes},
    {"Вы смотрите порнографические журналы?", Reply::Yes},
    {"Вы приняли бы приглашение на оргию?", Reply::Yes},
    {"Вам случалось заниматься любовью с человеком, с которым вы только что "
     "познакомились?", Reply::Yes},
    {"Вас возбуждает мысль о том, чтобы каждую ночь проводить с новым партнёром?",
     Reply::Yes},
    {"Вы считаете секс самым большим удовольствием в жизни?", Reply::Yes},
    {"Вас беспокоит, что вы слишком много думаете о сексе?", Reply::Yes},
    {"Вы думаете о сексе хотя бы раз в день?", Reply::Yes},
    {"Вам трудно поддерживать чисто дружеские, платонические отношения с людьми "
     "противоположного пола?", Reply::Yes},
    {"Ваши сны чаще всего бывают о сексе?", Reply::Yes},
    {"Вы выбираете одежду так, чтобы привлечь внимание противоположного пола?",
     Reply::Yes},
    {"Вы много флиртуете?", Reply::Yes},
    {"Вы когда-нибудь представляли, как занимаетесь любовью с кем-то из друзей "
     "или знакомых?", Reply::Yes},
    {"Вам случается мечтать о близости с кем-нибудь из знаменитостей?", Reply::Yes},
    {"Вы считаете, что секс без любви лишён смысла?", Reply::No},
    {"Вам приходилось бороться с собой, чтобы заглушить мысли о сексе?", Reply::Yes},
    {"Вам хотелось бы увидеть, как ваш партнёр занимается любовью с кем-то другим?",
     Reply::Yes},
}};

// From the lowest total up: 0–4; 5–14; 15–22; 23.
inline constexpr std::array<questionnaires::Band, 4> Bands{{
    {0,
     " Вы держите свои сексуальные инстинкты и желания под определённым "
     "контролем. В жизни для вас есть вещи гораздо более важные, чем секс."},

    {5,
     " У вас сильное сексуальное влечение, и оно играет определяющую роль в вашей "
     "жизни: во многом именно оно задаёт тон вашим поступкам и отношениям."},

    {15,
     " У вас очень сильное сексуальное влечение. Мало что в жизни значит для вас "
     "столько же, сколько секс, а работа, увлечения и даже семья обычно отходят "
     "на второй план."},

    {23,
     " Вы — полнокровный и бесстыдный сексуальный маньяк, и, кажется, вас это "
     "нисколько не смущает!"},
}};

}  // namespace drive_quiz
