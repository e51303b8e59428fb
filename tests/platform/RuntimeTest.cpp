#include <gtest/gtest.h>

#include <QEasingCurve>
#include <QSignalSpy>

#include "Controller.h"
#include "Runtime.h"

namespace {

struct RuntimeTest : ::testing::Test {
    Runtime rt;
    VirtualFrameDriver drive{rt};
    Node* owner = new Node("owner");
    ~RuntimeTest() override { delete owner; }
};

// Counts how many times a routine's frame was torn down.
struct FrameGuard {
    int* destroyed;
    ~FrameGuard() { ++*destroyed; }
};

Routine WaitThenMark(WaitAwaiter wait, double* resumedAt, const Clock* clock, bool real) {
    co_await std::move(wait);
    *resumedAt = real ? clock->realTime() : clock->gameTime();
}

TEST_F(RuntimeTest, RealTimeWaitResumesExactlyAtItsTime) {
    double at = -1;
    owner->StartRoutine(WaitThenMark(WaitForSecondsRealtime(1.5), &at, &rt.clock(), true));
    drive.Advance(1.49);
    EXPECT_EQ(at, -1);
    drive.Advance(0.01);
    EXPECT_NEAR(at, 1.5, 1e-9);
}

TEST_F(RuntimeTest, TimeScaleZeroFreezesGameWaitsButNotRealWaits) {
    double game = -1, real = -1;
    owner->StartRoutine(WaitThenMark(WaitForSeconds(1), &game, &rt.clock(), false));
    owner->StartRoutine(WaitThenMark(WaitForSecondsRealtime(1), &real, &rt.clock(), true));
    rt.clock().setTimeScale(0);
    drive.Advance(5);
    EXPECT_EQ(game, -1);
    EXPECT_NEAR(real, 1, 1e-9);
    rt.clock().setTimeScale(2);
    drive.Advance(0.5);
    EXPECT_NEAR(game, 1, 1e-9);  // one game second in half a real second
}

Routine Steps(int* steps, int* destroyed) {
    FrameGuard guard{destroyed};
    for (;;) {
        ++*steps;
        co_await NextFrame();
    }
}

TEST_F(RuntimeTest, StoppingAHandleOrDestroyingTheOwnerEndsTheRoutine) {
    int steps = 0, destroyed = 0;
    RoutineHandle h = owner->StartRoutine(Steps(&steps, &destroyed));
    EXPECT_EQ(steps, 1);  // runs at once up to its first wait
    drive.Frames(3);
    EXPECT_EQ(steps, 4);
    EXPECT_TRUE(h.IsRunning());
    h.Stop();
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(destroyed, 1);
    drive.Frames(3);
    EXPECT_EQ(steps, 4);

    int steps2 = 0;
    Node* other = new Node("other");
    other->StartRoutine(Steps(&steps2, &destroyed));
    delete other;
    EXPECT_EQ(destroyed, 2);
    drive.Frames(2);
    EXPECT_EQ(steps2, 1);
    EXPECT_EQ(rt.scheduler().Count(), 0u);
}

Routine DestroyOwnerThenContinue(Node* self, int* after, int* destroyed, bool direct) {
    FrameGuard guard{destroyed};
    co_await NextFrame();
    if (direct) {
        delete self;  // the routine is stopped; its frame goes when it next yields
    } else {
        self->Destroy();  // deferred to the end of the frame
        self->setText("still here");
    }
    ++*after;
    co_await NextFrame();
    ++*after;
}

TEST_F(RuntimeTest, ARoutineMayDestroyItsOwner) {
    for (bool direct : {false, true}) {
        int after = 0, destroyed = 0;
        Node* self = new Node("self");
        QPointer<Node> watch(self);
        self->StartRoutine(DestroyOwnerThenContinue(self, &after, &destroyed, direct));
        drive.Frames(1);
        EXPECT_TRUE(watch.isNull()) << "direct=" << direct;
        EXPECT_EQ(after, 1);
        EXPECT_EQ(destroyed, 1);
        drive.Frames(2);
        EXPECT_EQ(after, 1);
    }
}

Routine Inner(int* step, int* destroyed) {
    FrameGuard guard{destroyed};
    *step = 1;
    co_await WaitForSeconds(1);
    *step = 2;
}

Routine Outer(int* step, int* destroyed) {
    co_await Inner(step, destroyed);
    *step = 3;
}

TEST_F(RuntimeTest, AnAwaitedRoutineRunsInsideItsCallerAndStopsWithIt) {
    int step = 0, destroyed = 0;
    owner->StartRoutine(Outer(&step, &destroyed));
    EXPECT_EQ(step, 1);
    drive.Advance(1);
    EXPECT_EQ(step, 3);
    EXPECT_EQ(destroyed, 1);

    RoutineHandle h = owner->StartRoutine(Outer(&step, &destroyed));
    h.Stop();
    EXPECT_EQ(destroyed, 2);
    drive.Advance(2);
    EXPECT_EQ(step, 1);
}

TEST_F(RuntimeTest, WaitUntilPollsAtItsInterval) {
    int polls = 0;
    bool ready = false;
    double at = -1;
    auto poll = [&] {
        ++polls;
        return ready;
    };
    owner->StartRoutine(WaitThenMark(WaitUntil(poll, 0.5), &at, &rt.clock(), true));
    EXPECT_EQ(polls, 1);  // checked at once
    drive.Advance(1.9);
    EXPECT_EQ(polls, 4);  // at 0.5, 1.0, 1.5
    ready = true;
    drive.Advance(0.1);
    EXPECT_NEAR(at, 2.0, 1e-9);
}

Routine WaitForShared(std::shared_ptr<bool> flag, bool* resumed) {
    auto ready = [flag] { return *flag; };  // a rich capture: named before the co_await
    co_await WaitUntil(ready);
    *resumed = true;
}

TEST_F(RuntimeTest, ANamedConditionKeepsItsCapturesAlive) {
    auto flag = std::make_shared<bool>(false);
    bool resumed = false;
    owner->StartRoutine(WaitForShared(flag, &resumed));
    drive.Frames(2);
    *flag = true;
    drive.Frames(1);
    EXPECT_TRUE(resumed);
    EXPECT_EQ(flag.use_count(), 1);  // every copy released exactly once
}

TEST_F(RuntimeTest, DelayedAndRepeatingCallsByName) {
    int once = 0, repeats = 0;
    owner->Invoke("hide", 10, [&] { ++once; });
    owner->InvokeRepeating("tick", 1, 0.5, [&] { ++repeats; });
    EXPECT_TRUE(owner->IsInvoking("hide"));
    drive.Advance(2);
    EXPECT_EQ(repeats, 3);  // at 1, 1.5, 2
    owner->CancelInvoke("tick");
    drive.Advance(9);
    EXPECT_EQ(repeats, 3);
    EXPECT_EQ(once, 1);
    EXPECT_FALSE(owner->IsInvoking("hide"));
}

TEST_F(RuntimeTest, TweenReachesItsTargetExactlyAtItsDurationAndCompletesOnce) {
    Node n("n");
    int completed = 0;
    Tweens::Move(&n, {100, -40}, 0.5).SetEase(QEasingCurve::OutExpo).OnComplete([&] {
        ++completed;
    });
    drive.Advance(0.25);
    EXPECT_GT(n.x(), 90);  // out-expo covers most of the way early
    EXPECT_LT(n.x(), 100);
    drive.Advance(0.25);
    EXPECT_EQ(n.position(), QPointF(100, -40));
    EXPECT_EQ(completed, 1);
    drive.Advance(1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(rt.tweens().Count(), 0u);
}

TEST_F(RuntimeTest, TweenDelayTimeScaleAndPingPong) {
    Node a("a"), b("b"), c("c");
    Tweens::Fade(&a, 0, 1).SetEase(QEasingCurve::Linear).SetDelay(0.5);
    Tweens::Scale(&b, 0, 1).SetEase(QEasingCurve::Linear).SetUpdate(true);
    Tweens::Fill(&c, 0, 1).SetEase(QEasingCurve::Linear).SetUpdate(true).SetPingPong();
    c.setFill(1);
    drive.Advance(0.5);
    EXPECT_EQ(a.opacity(), 1);  // still in its delay
    rt.clock().setTimeScale(0);
    drive.Advance(1);
    EXPECT_EQ(a.opacity(), 1);         // frozen game time
    EXPECT_EQ(b.scaleX(), 0);          // real time ran on
    EXPECT_NEAR(c.fill(), 0.5, 1e-9);  // 1.5 s into a 1 s ping-pong: on its way back
    rt.clock().setTimeScale(1);
    drive.Advance(0.5);
    EXPECT_NEAR(a.opacity(), 0.5, 1e-9);
    EXPECT_NEAR(c.fill(), 1.0, 1e-9);
    Tweens::Kill(&c);
    drive.Advance(0.3);
    EXPECT_NEAR(c.fill(), 1.0, 1e-9);
}

TEST_F(RuntimeTest, TweensOfADestroyedNodeStop) {
    auto* n = new Node("n");
    bool done = false;
    Tweens::Rotate(n, 90, 1).OnComplete([&] { done = true; });
    drive.Advance(0.5);
    delete n;
    drive.Advance(1);
    EXPECT_FALSE(done);
    EXPECT_EQ(rt.tweens().Count(), 0u);
}

class Row : public Controller {
public:
    Row() : Controller("Row") { AddNode("label"); }
};

TEST_F(RuntimeTest, TemplatesBecomeDynamicChildrenAndDieAtTheEndOfTheFrame) {
    Node list("list");
    QSignalSpy changed(&list, &Node::childrenChanged);
    auto* r1 = Instantiate<Row>(&list);
    auto* r2 = Instantiate<Row>(&list);
    EXPECT_EQ(list.dynamicChildren(), (QList<Node*>{r1, r2}));
    r2->SetSiblingIndex(0);
    EXPECT_EQ(list.dynamicChildren(), (QList<Node*>{r2, r1}));
    QPointer<Node> w1(r1);
    r1->Destroy();
    EXPECT_FALSE(w1.isNull());
    drive.Frames(1);
    EXPECT_TRUE(w1.isNull());
    EXPECT_EQ(list.dynamicChildren(), (QList<Node*>{r2}));
    EXPECT_EQ(changed.count(), 4);
}

TEST_F(RuntimeTest, WorldPositionFollowsParentsLayoutAndOffsets) {
    Node parent("parent");
    Node child("child", &parent);
    parent.reportLayout(100, 50, 200, 100);
    parent.setPosition({10, 0});
    child.reportLayout(20, 20, 40, 40);
    EXPECT_EQ(child.worldPosition(), QPointF(130, 70));
    EXPECT_EQ(child.worldCenter(), QPointF(150, 90));
    Tweens::Move(&child, {500, 500}, 1, Tweens::Space::World);
    drive.Advance(1);
    EXPECT_EQ(child.worldPosition(), QPointF(500, 500));
}

TEST(NodeTextTest, ALongTextIsCutOnACharacterBoundaryAndElided) {
    const QString card = QStringLiteral("\U0001F0A1");  // one character, two UTF-16 units
    ASSERT_EQ(card.size(), 2);
    const QString ellipsis = QStringLiteral("\u2026");
    const struct {
        const char* title;
        QString text;
        QString shown;
    } cases[] = {
        {"short", "abc", "abc"},
        {"empty", "", ""},
        {"exactly the limit", "abcdefgh", "abcdefgh"},
        {"one over", "abcdefghi", "abcdefg" + ellipsis},
        {"far over", QString(900000, 'x'), "xxxxxxx" + ellipsis},
        {"a pair across the cut", "abcdef" + card + "z", "abcdef" + ellipsis},
        {"a pair before the cut", "abcde" + card + "yz", "abcde" + card + ellipsis},
        {"pairs only", card.repeated(5), card.repeated(3) + ellipsis},
    };
    for (const auto& c : cases) {
        const QString shown = Node::BoundedText(c.text, 8);
        EXPECT_EQ(shown, c.shown) << c.title;
        EXPECT_LE(shown.size(), 8) << c.title;
    }

    // Every node text goes through the bound.
    Node label("label");
    label.setText(card.repeated(300000));
    const QString shown = label.text();
    EXPECT_LE(shown.size(), Node::kMaxTextLength);
    EXPECT_GE(shown.size(), Node::kMaxTextLength - 2);
    EXPECT_TRUE(shown.endsWith(ellipsis));
    EXPECT_TRUE(shown.chopped(1).isValidUtf16()) << "half a character left at the cut";
    QSignalSpy changed(&label, &Node::textChanged);
    label.setText(card.repeated(300001));  // shows the same: no change
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(RuntimeTest, BackKeyIsReleasedInExactlyOneFrame) {
    int seen = 0;
    auto watch = [&]() -> Routine {
        for (;;) {
            co_await NextFrame();
            if (rt.input().BackReleasedThisFrame()) ++seen;
        }
    };
    owner->StartRoutine(watch());
    rt.input().PressBack();
    drive.Frames(3);
    EXPECT_EQ(seen, 1);
}

}  // namespace
