/*
 * Checks the basics of the view tree: the order of tag search, moving a view between parents and
 * who owns it, the order of subviews, visibility inherited from ancestors, and endEditing.
 * endEditing resigns the first responder inside a view's subtree, respects a delegate's refusal
 * unless forced, and ignores views outside that subtree.
 */
#include "platform/ui/View.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/TextField.h"

namespace platform::ui {
namespace {

std::shared_ptr<View> tagged(int tag) {
    auto v = std::make_shared<View>();
    v->setTag(tag);
    return v;
}

// deep and right both carry tag 7; deep is found because it lies under left, which was added
// first.
TEST(ViewTest, ViewWithTagSearchesItselfThenDepthFirstInOrder) {
    auto root = tagged(1);
    auto left = tagged(2);
    auto deep = tagged(7);
    auto right = tagged(7);
    root->addSubview(left);
    left->addSubview(deep);
    root->addSubview(right);

    EXPECT_EQ(root->viewWithTag(1), root);
    EXPECT_EQ(root->viewWithTag(7), deep) << "the first in depth-first order wins";
    EXPECT_EQ(right->viewWithTag(2), nullptr) << "siblings are not searched";
    EXPECT_EQ(root->viewWithTag(99), nullptr);
}

TEST(ViewTest, AddingMovesAViewAndRemovingLetsItGo) {
    auto a = std::make_shared<View>();
    auto b = std::make_shared<View>();
    std::weak_ptr<View> child;
    {
        auto c = std::make_shared<View>();
        child = c;
        a->addSubview(c);
        // Adding c to b takes it out of a; after the block ends, b is the only owner of c.
        b->addSubview(c);
    }
    EXPECT_TRUE(a->subviews().empty());
    ASSERT_EQ(b->subviews().size(), 1u);
    EXPECT_EQ(child.lock()->superview(), b.get());

    child.lock()->removeFromSuperview();
    EXPECT_TRUE(child.expired()) << "the superview held the only strong reference";
}

TEST(ViewTest, OrderOfSubviewsFollowsFrontAndBack) {
    auto root = std::make_shared<View>();
    auto a = tagged(1), b = tagged(2), c = tagged(3);
    root->addSubview(a);
    root->addSubview(b);
    // The order goes a,b, then c,a,b after the insert, then a,b,c after bringing c to front, then
    // b,a,c after sending b to back, giving tags 2,1,3.
    root->insertSubview(c, 0);
    root->bringSubviewToFront(c);
    root->sendSubviewToBack(b);
    std::vector<int> tags;
    for (const auto& v : root->subviews()) tags.push_back(v->tag());
    EXPECT_EQ(tags, (std::vector<int>{2, 1, 3}));
}

TEST(ViewTest, VisibilityFollowsAncestors) {
    auto root = std::make_shared<View>();
    auto mid = std::make_shared<View>();
    auto leaf = std::make_shared<View>();
    root->addSubview(mid);
    mid->addSubview(leaf);
    EXPECT_TRUE(leaf->isVisibleInTree());
    mid->setHidden(true);
    EXPECT_FALSE(leaf->isVisibleInTree());
    mid->setHidden(false);
    // An ancestor with alpha 0 hides its subtree just as hiding it does.
    mid->setAlpha(0);
    EXPECT_FALSE(leaf->isVisibleInTree());
}

// A delegate that counts finished edits and can refuse to end editing through allowEnd.
class EditingLog : public TextFieldDelegate {
public:
    void textFieldDidEndEditing(TextField&) override { ++ended; }
    bool textFieldShouldEndEditing(TextField&) override { return allowEnd; }
    int ended = 0;
    bool allowEnd = true;
};

TEST(ViewTest, EndEditingResignsTheFirstResponderInside) {
    auto screen = std::make_shared<View>();
    auto box = std::make_shared<View>();
    auto field = std::make_shared<TextField>();
    auto other = std::make_shared<View>();
    auto log = std::make_shared<EditingLog>();
    field->setDelegate(log);
    screen->addSubview(box);
    box->addSubview(field);

    ASSERT_TRUE(field->becomeFirstResponder());
    // other does not contain the field, so endEditing returns true and leaves the field editing.
    EXPECT_TRUE(other->endEditing(true));
    EXPECT_TRUE(field->isFirstResponder()) << "a view outside the field does not touch it";

    log->allowEnd = false;
    // Unforced, the refusal stands and endEditing returns false.
    EXPECT_FALSE(screen->endEditing(false));
    EXPECT_TRUE(field->isFirstResponder());

    EXPECT_TRUE(screen->endEditing(true)) << "forced past the refusal";
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_EQ(firstResponder(), nullptr);
    // The refused attempt did not count as an end, so didEndEditing ran once, for the forced
    // attempt only.
    EXPECT_EQ(log->ended, 1);
}

}  // namespace
}  // namespace platform::ui
