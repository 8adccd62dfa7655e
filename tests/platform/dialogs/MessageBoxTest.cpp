/*
 * Exercises the message-box layer through ScriptedMessageBoxes, a double that records each request
 * and answers it. The tests cover the buttons each style yields, queued answers served in order
 * and then the style's default button, the caption used when no title is given, and a nested
 * double that takes every box while it lives and hands them back to the outer one once it ends.
 */
#include "platform/dialogs/MessageBox.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

using namespace zv;

TEST(MessageBox, ButtonsOfEachStyle)
{
    // Each row pairs a style with the buttons expected from msgBoxButtons, in order; adding icon
    // flags must not change the buttons.
    const struct {
        int style;
        std::vector<int> buttons;
    } cases[] = {
        {vbOKOnly, {vbOK}},
        {vbOKCancel, {vbOK, vbCancel}},
        {vbAbortRetryIgnore, {vbAbort, vbRetry, vbIgnore}},
        {vbYesNoCancel, {vbYes, vbNo, vbCancel}},
        {vbYesNo + vbCritical, {vbYes, vbNo}},
        {vbRetryCancel + vbQuestion, {vbRetry, vbCancel}},
        {20, {vbYes, vbNo}},
        {36, {vbYes, vbNo}},
        {68, {vbYes, vbNo}},
        {vbCritical, {vbOK}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(msgBoxButtons(c.style), c.buttons) << "style " << c.style;
}

TEST(MessageBox, ScriptedAnswersInOrderThenTheDefaultButton)
{
    ScriptedMessageBoxes boxes;
    boxes.answer(vbNo);
    boxes.answer(vbYes);
    EXPECT_EQ(MsgBox("first", vbYesNo), vbNo);
    EXPECT_EQ(MsgBox("second", vbYesNo), vbYes);
    // Both queued answers are used up, so the reply is the first button of vbYesNo, which is
    // vbYes.
    EXPECT_EQ(MsgBox("third", vbYesNo), vbYes) << "empty queue: the first button is the default";
    // vbDefaultButton2 makes the second button the default, which is vbNo for vbYesNo.
    EXPECT_EQ(MsgBox("fourth", vbYesNo + vbDefaultButton2), vbNo);
    // With vbYesNoCancel and vbDefaultButton3 the third button, vbCancel, is the reply.
    EXPECT_EQ(MsgBox("fifth", vbYesNoCancel + vbDefaultButton3), vbCancel);
    // A call with no style gets the single OK button.
    EXPECT_EQ(MsgBox("sixth"), vbOK);
    ASSERT_EQ(boxes.requests().size(), 6u);
    EXPECT_EQ(boxes.requests()[0].prompt, "first");
    // The request keeps the style exactly as it was passed, default-button bits included.
    EXPECT_EQ(boxes.requests()[3].style, vbYesNo + vbDefaultButton2);
}

TEST(MessageBox, EmptyTitleShowsTheProductCaption)
{
    ScriptedMessageBoxes boxes;
    MsgBox("a", vbCritical);
    MsgBox("b", vbCritical, "Titolo");
    ASSERT_EQ(boxes.requests().size(), 2u);
    EXPECT_EQ(boxes.requests()[0].title, "Zirvano");
    EXPECT_EQ(productCaption(), "Zirvano");
    EXPECT_EQ(boxes.requests()[1].title, "Titolo");
}

TEST(MessageBox, NestedDoublesRestoreTheOuterOne)
{
    ScriptedMessageBoxes outer;
    {
        ScriptedMessageBoxes inner;
        MsgBox("inner");
        // The inner double alone saw "inner"; the outer one must not have recorded it (checked
        // below).
        EXPECT_EQ(inner.requests().size(), 1u);
    }
    MsgBox("outer");
    ASSERT_EQ(outer.requests().size(), 1u);
    EXPECT_EQ(outer.requests()[0].prompt, "outer");
}
