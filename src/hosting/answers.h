// Answer collection: "Get Answers" reads the chat for the answers sent since the prompt, as the
// countdown's close does once more.
#pragma once

#include "core/control.h"
#include "hosting/area_context.h"

namespace kq {

class Speech;

class CollectionArea {
public:
    CollectionArea(AreaContext context, Speech& speech) : c_(context), speech_(speech) {}
    void Build();

    void AllowCollecting(bool allow) { Get_Answers.enabled = allow; }
    // Files the answers in the chat since the prompt into each player's first and latest answer.
    void CollectAnswers();

private:
    void Get_Answers_Click() { CollectAnswers(); }

    AreaContext c_;
    Speech& speech_;
    Control Get_Answers;
};

}  // namespace kq
