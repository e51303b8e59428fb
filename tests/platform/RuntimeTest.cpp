/*
 * Checks a coroutine scheduler, a tween engine, a node tree and two frame loops by moving time by
 * hand and looking at what ran and when. Most tests start work on a node, let the fixture's
 * virtual driver advance the clock of the shared runtime, and compare counters or recorded times
 * with exact values. Small routines report through pointers to the test's variables, and a guard
 * inside some of their frames shows when a frame is torn down. Later tests count frames too,
 * because the loop rests while nothing is due. The one test on a real window runs in real time, so
 * its bounds are looser.
 */
#include <gtest/gtest.h>

#include <QEasingCurve>
#include <QElapsedTimer>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTimer>

#include "Controller.h"
#include "Runtime.h"

namespace {

// Members are built in order, so the runtime exists before the driver and the node. The destructor
// body runs before the members go, so the owner is deleted while its runtime is still alive. A
// test must not delete the owner itself, or it would be deleted twice.
struct RuntimeTest : ::testing::Test {
    Runtime rt;
    VirtualFrameDriver drive{rt};
    Node* owner = new Node("owner");
    ~RuntimeTest() override { delete owner; }
};

// Counts how many times a routine's frame was torn down.
struct FrameGuard {
    // Points outside the coroutine frame, so the count can still be read once the frame is gone.
    int* destroyed;
    ~FrameGuard() { ++*destroyed; }
};

// The wait is taken by value and so lives in the coroutine frame while the routine is suspended.
// The tests preset the result to -1, which no clock reading gives, so an unchanged -1 proves the
// routine has not resumed.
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

// Both waits start at scale 1 and the scale changes under them, so a pending game wait has to
// follow the new scale. After five frozen seconds it still needs its whole game second, which
// passes in 0.5 real seconds at scale 2.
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

// The loop has no exit, so the guard fires when the routine is ended from outside. The step is
// counted before the wait, so starting the routine already gives 1 and n frames give n + 1.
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
    // Stop tears the frame down before it returns: the guard has counted by the next lines, with
    // no frame run in between.
    h.Stop();
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(destroyed, 1);
    drive.Frames(3);
    EXPECT_EQ(steps, 4);

    // The same destroyed counter carries on from 1, so deleting the second node must bring it to
    // 2. Its routine made the one step at its start and gets no other.
    int steps2 = 0;
    Node* other = new Node("other");
    other->StartRoutine(Steps(&steps2, &destroyed));
    delete other;
    EXPECT_EQ(destroyed, 2);
    drive.Frames(2);
    EXPECT_EQ(steps2, 1);
    EXPECT_EQ(rt.scheduler().Count(), 0u);
}

// Reaches the first increment whichever way the node goes, and the second in neither case, so a
// final count of 1 shows that the running stretch finished and nothing resumed after it. After the
// direct delete the routine must not touch the node again, while after Destroy it still may within
// the same frame.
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
        // QPointer turns null when the node is deleted, so the test can ask about the node without
        // touching freed memory.
        QPointer<Node> watch(self);
        self->StartRoutine(DestroyOwnerThenContinue(self, &after, &destroyed, direct));
        drive.Frames(1);
        EXPECT_TRUE(watch.isNull()) << "direct=" << direct;
        EXPECT_EQ(after, 1);
        EXPECT_EQ(destroyed, 1);
        // Two more frames would resume a routine left in the queue and raise the count to 2.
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

// The inner routine starts inside the co_await, so its first step shows before StartRoutine
// returns. When it ends, the outer one goes on in the same frame: after one second the step is
// already 3, not 2.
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

    // The second run sets the step back to 1. Stopping the outer handle must also tear down the
    // inner frame, which holds the guard, so the count goes from 1 to 2 and the step stays 1 after
    // the inner wait would have ended.
    RoutineHandle h = owner->StartRoutine(Outer(&step, &destroyed));
    h.Stop();
    EXPECT_EQ(destroyed, 2);
    drive.Advance(2);
    EXPECT_EQ(step, 1);
}

// The condition is looked at on the interval's grid, not when it changes. It turns true at 1.9 s,
// but the routine resumes at the next poll, at 2.0 s.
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
    // As a local of the coroutine the lambda lives in its frame for the whole wait, and with it
    // the captured shared pointer.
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

// A call is due at its exact time, ends included: the repeats fall at 1, 1.5 and 2 s, so two
// seconds give three. By 11 s the single call at 10 s has run, and its name no longer counts as
// pending.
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

// Halfway through, out-expo stands near 0.97, which puts x at about 97. The extra second at the
// end would expose a second completion or a tween left in the manager.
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
    // With its fill set to 1 below, this tween runs from 1 to 0 in the first second and back to 1
    // in the next. It follows real time, so the frozen second counts for it.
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
    // The first tween has used up its 0.5 s delay in game time and now gets 0.5 s of its one
    // second, so the opacity falls from 1 to 0.5. The ping-pong reaches 2 s and is back at 1.
    drive.Advance(0.5);
    EXPECT_NEAR(a.opacity(), 0.5, 1e-9);
    EXPECT_NEAR(c.fill(), 1.0, 1e-9);
    // Without the kill, the fill would have dropped to 0.7 after another 0.3 s.
    Tweens::Kill(&c);
    drive.Advance(0.3);
    EXPECT_NEAR(c.fill(), 1.0, 1e-9);
}

// The tweens compute the common curves themselves: every curve gives QEasingCurve's values,
// also for progress outside 0..1.
TEST(TweenEaseTest, EveryCurveGivesQEasingCurvesValues) {
    for (int type = 0; type < QEasingCurve::NCurveTypes; ++type) {
        // Custom stands for a curve function supplied by the caller. There is none here, so there
        // is nothing to compare.
        if (type == QEasingCurve::Custom) continue;
        const QEasingCurve curve(static_cast<QEasingCurve::Type>(type));
        // Steps of a thousandth from -0.02 to 1.02. The comparison is exact, so a formula that
        // differs from Qt's in the last bit fails.
        for (int i = -20; i <= 1020; ++i) {
            const double p = i / 1000.0;
            EXPECT_EQ(TweenManager::Ease(curve.type(), p), curve.valueForProgress(p))
                << "curve " << type << " at " << p;
        }
    }
}

// Each node tween writes its own property and ends exactly on its target.
TEST_F(RuntimeTest, EachNodeTweenWritesItsProperty) {
    struct Case {
        const char* name;
        // Plain function pointers, which lambdas without captures convert to. They can be compared
        // with each other, and the check of the other properties uses that to leave out the one
        // under test.
        TweenHandle (*start)(Node*);
        double (*read)(const Node&);
    } cases[] = {
        {"MoveX", [](Node* n) { return Tweens::MoveX(n, 7, 0.5); },
         [](const Node& n) { return n.x(); }},
        {"MoveY", [](Node* n) { return Tweens::MoveY(n, 7, 0.5); },
         [](const Node& n) { return n.y(); }},
        {"ScaleX", [](Node* n) { return Tweens::ScaleX(n, 7, 0.5); },
         [](const Node& n) { return n.scaleX(); }},
        {"ScaleY", [](Node* n) { return Tweens::ScaleY(n, 7, 0.5); },
         [](const Node& n) { return n.scaleY(); }},
        {"Rotate", [](Node* n) { return Tweens::Rotate(n, 7, 0.5); },
         [](const Node& n) { return n.rotation(); }},
        {"Fade", [](Node* n) { return Tweens::Fade(n, 7, 0.5); },
         [](const Node& n) { return n.opacity(); }},
        {"Fill", [](Node* n) { return Tweens::Fill(n, 7, 0.5); },
         [](const Node& n) { return n.fill(); }},
    };
    for (const Case& c : cases) {
        Node n("n");
        // Supplies the default values, so the test needs no fixed starting numbers: x starts at 0
        // but opacity at 1.
        const Node untouched("u");
        // Counts the other properties that moved away from their defaults. A tween that wrote to a
        // wrong or a second property would make this nonzero.
        auto others = [&] {
            int changed = 0;
            for (const Case& o : cases)
                if (o.read != c.read && o.read(n) != o.read(untouched)) ++changed;
            return changed;
        };
        c.start(&n).SetEase(QEasingCurve::InOutSine);
        // In-out-sine is at one half at half time, so the value lies between default and target: x
        // at 3.5, opacity at 4.
        drive.Advance(0.25);
        EXPECT_GT(c.read(n), c.read(untouched)) << c.name;
        EXPECT_LT(c.read(n), 7) << c.name;
        drive.Advance(0.25);
        EXPECT_EQ(c.read(n), 7) << c.name;
        EXPECT_EQ(others(), 0) << c.name;
    }
}

// Deleting the node drops its tween without completing it. The callback stays silent even though
// the clock then passes the tween's full second.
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
    // Destroy takes the node out of its parent's list at once but leaves the object alive until
    // the end of the frame, so pointers held during that frame remain usable.
    EXPECT_FALSE(w1.isNull());
    EXPECT_EQ(list.dynamicChildren(), (QList<Node*>{r2}));  // out of the list at once
    drive.Frames(1);
    EXPECT_TRUE(w1.isNull());
    EXPECT_EQ(list.dynamicChildren(), (QList<Node*>{r2}));
    // Two additions, one reorder and one removal make four signals. The deletion at the end of the
    // frame adds none, as the node had already left the list.
    EXPECT_EQ(changed.count(), 4);
}

TEST_F(RuntimeTest, WorldPositionFollowsParentsLayoutAndOffsets) {
    Node parent("parent");
    Node child("child", &parent);
    parent.reportLayout(100, 50, 200, 100);
    parent.setPosition({10, 0});
    child.reportLayout(20, 20, 40, 40);
    // Parent layout, parent offset and child layout add up: 100 + 10 + 20 = 130 across and 50 + 0
    // + 20 = 70 down. The centre adds half the child's size of 40, giving 150 and 90.
    EXPECT_EQ(child.worldPosition(), QPointF(130, 70));
    EXPECT_EQ(child.worldCenter(), QPointF(150, 90));
    // The target is a world position, so the child's own offset has to end at (370, 430) to make
    // up the difference from (130, 70).
    Tweens::Move(&child, {500, 500}, 1, Tweens::Space::World);
    drive.Advance(1);
    EXPECT_EQ(child.worldPosition(), QPointF(500, 500));
}

TEST(NodeTextTest, ALongTextIsCutOnACharacterBoundaryAndElided) {
    const QString card = QStringLiteral("\U0001F0A1");  // one character, two UTF-16 units
    ASSERT_EQ(card.size(), 2);
    const QString ellipsis = QStringLiteral("\u2026");
    // With a limit of 8 the ellipsis takes one unit and leaves 7 for text. In the case with a pair
    // across the cut, units 6 and 7 are one character, so the cut moves back to 6 and the result
    // has 7 units. Five pairs keep three, 6 units plus the ellipsis.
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
    // Chopping off the ellipsis puts the cut at the end of the string, where a lone first half of
    // a pair would make the UTF-16 invalid.
    EXPECT_TRUE(shown.chopped(1).isValidUtf16()) << "half a character left at the cut";
    // The spy is created after the first setText, so it sees just the second one. The two inputs
    // differ in length but are equal once cut, and change is judged on the cut text.
    QSignalSpy changed(&label, &Node::textChanged);
    label.setText(card.repeated(300001));  // shows the same: no change
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(RuntimeTest, BackKeyIsReleasedInExactlyOneFrame) {
    int seen = 0;
    // The captures belong to the lambda object, not to the coroutine frame. The lambda therefore
    // has a name and outlives each resume; calling a temporary one would leave the routine with
    // dangling references.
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

// ---- The frame loop and the scheduler's queues ----

TEST_F(RuntimeTest, AWaitForTheBackKeyRestsUntilTheKeyAndEndsInItsFrame) {
    int seen = 0;
    bool latched = false;
    auto watch = [&]() -> Routine {
        for (;;) {
            co_await WaitForBackKey();
            ++seen;
            latched = rt.input().BackReleasedThisFrame();
        }
    };
    owner->StartRoutine(watch());
    // Run returns the number of frames it needed. A routine waiting for the key asks for none,
    // unlike one that polls with NextFrame.
    EXPECT_EQ(drive.Run(5), 0);
    rt.input().PressBack();
    EXPECT_EQ(drive.Run(5), 1);
    EXPECT_EQ(seen, 1);
    EXPECT_TRUE(latched);
    rt.input().PressBack();
    rt.input().PressBack();  // twice before a frame: one release
    EXPECT_EQ(drive.Run(5), 1);
    EXPECT_EQ(seen, 2);
}

Routine Record(WaitAwaiter wait, std::vector<int>* order, int tag) {
    co_await std::move(wait);
    order->push_back(tag);
}

// One 60 Hz frame lasts about 0.0167 s, so the four waits are all due in it. Sorted by due time,
// the zero wait and the 0.005 s wait would come before the 0.01 s one; the order of starting has
// to win.
TEST_F(RuntimeTest, RoutinesDueInOneFrameResumeInTheOrderTheyWereStarted) {
    std::vector<int> order;
    owner->StartRoutine(Record(WaitForSecondsRealtime(0.01), &order, 1));
    owner->StartRoutine(Record(NextFrame(), &order, 2));
    owner->StartRoutine(Record(WaitForSeconds(0.005), &order, 3));
    owner->StartRoutine(Record(WaitForSeconds(0), &order, 4));
    drive.Frames(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}

// Loops on a zero wait without any other pause. If such a wait could end within its own frame,
// this routine would never hand control back.
Routine ZeroWaits(int* count) {
    for (;;) {
        ++*count;
        co_await WaitForSeconds(0);
    }
}

TEST_F(RuntimeTest, AZeroWaitEndsInTheNextFrameNeverInItsOwn) {
    int count = 0;
    owner->StartRoutine(ZeroWaits(&count));
    EXPECT_EQ(count, 1);
    drive.Frames(5);
    EXPECT_EQ(count, 6);
}

// A game-time wait counts game seconds from when it starts, whatever the scale was before.
TEST_F(RuntimeTest, AGameWaitStartedAfterAPauseOrAScaleChangeEndsAfterItsGameSeconds) {
    // The expected real time is one game second divided by the later scale, such as 1 / 0.5 = 2.
    // The earlier scale matters only if a wait is measured from the wrong moment: at scale 2 the
    // three seconds beforehand add six game seconds.
    struct Case {
        double scaleBefore, scaleAfter, expectedReal;
    } cases[] = {{0, 1, 1}, {0, 0.5, 2}, {2, 1, 1}, {1, 4, 0.25}};
    for (const Case& c : cases) {
        Runtime::Current().clock().setTimeScale(c.scaleBefore);
        drive.Advance(3);  // paused (or fast) for a while
        Runtime::Current().clock().setTimeScale(c.scaleAfter);
        double at = -1;
        const double startReal = rt.clock().realTime();
        const double startGame = rt.clock().gameTime();
        owner->StartRoutine(WaitThenMark(WaitForSeconds(1), &at, &rt.clock(), false));
        // Stops 0.02 s early, a little more than one 60 Hz frame, to show that the wait is still
        // pending. The remaining 0.02 s then brings it to its exact end.
        drive.Run(c.expectedReal - 0.02);
        EXPECT_EQ(at, -1) << c.scaleBefore << " -> " << c.scaleAfter;
        drive.Run(0.02);
        EXPECT_NEAR(at, startGame + 1, 1e-9);
        EXPECT_NEAR(rt.clock().realTime() - startReal, c.expectedReal, 1e-9);
    }
}

TEST_F(RuntimeTest, AStoppedRoutineDueInTheSameFrameIsNotResumed) {
    int steps = 0, destroyed = 0;
    // Declared first so the killer can capture it by reference, and assigned after the killer has
    // started. That order works because the killer suspends for a second before it reads the
    // handle, and it also makes the killer resume before its victim in the shared frame.
    RoutineHandle victim;
    auto killer = [&]() -> Routine {
        co_await WaitForSeconds(1);
        victim.Stop();
    };
    owner->StartRoutine(killer());
    victim = owner->StartRoutine(Steps(&steps, &destroyed));
    drive.Advance(1);
    EXPECT_FALSE(victim.IsRunning());
    EXPECT_EQ(destroyed, 1);
    const int at = steps;
    drive.Frames(3);
    EXPECT_EQ(steps, at);
}

TEST_F(RuntimeTest, DestroyingAnOwnerStopsOnlyItsRoutinesAndTweens) {
    int mine = 0, theirs = 0, destroyed = 0;
    auto* doomed = new Node("doomed");
    for (int i = 0; i < 3; ++i) doomed->StartRoutine(Steps(&mine, &destroyed));
    doomed->Invoke("later", 5, [&] { ++mine; });
    Tweens::Value(doomed, 0, 1, 5, [&](double) { ++mine; });
    owner->StartRoutine(Steps(&theirs, &destroyed));
    Node kept("kept");
    TweenHandle keptTween = Tweens::Fade(&kept, 0, 5);
    drive.Frames(2);
    delete doomed;
    EXPECT_EQ(destroyed, 3);
    const int mineAt = mine, theirsAt = theirs;
    // Six seconds go past the doomed node's call and tween, both set for 5 s, so either would show
    // in the count if it had survived. One routine, the owner's, remains in the scheduler.
    drive.Advance(6);
    EXPECT_EQ(mine, mineAt);
    EXPECT_GT(theirs, theirsAt);
    EXPECT_EQ(rt.scheduler().Count(), 1u);
    EXPECT_EQ(kept.opacity(), 0);  // ran to its end
    EXPECT_FALSE(keptTween.IsRunning());
}

TEST_F(RuntimeTest, NothingDueMeansNoFrames) {
    EXPECT_EQ(drive.Run(10), 0);
    Node n("n");
    Tweens::Fade(&n, 0, 0.5);
    // Half a second at 60 Hz is 30 frames; the other 9.5 s pass without one.
    EXPECT_EQ(drive.Run(10), 30);  // the tween's frames, then rest
    owner->Invoke("hide", 10, [] {});
    owner->CancelInvoke("hide");
    EXPECT_EQ(drive.Run(20), 0);  // a cancelled call wakes nobody
    // Skipped time still counts: 10 + 10 + 20 s, though just 30 frames were run.
    EXPECT_NEAR(rt.clock().realTime(), 40, 1e-9);
}

TEST_F(RuntimeTest, ATimedWaitWakesTheLoopOnceAtItsTime) {
    double at = -1;
    owner->Invoke(
        "hide", 10, [&] { at = rt.clock().realTime(); }, true);
    EXPECT_EQ(drive.Run(30), 1);
    EXPECT_NEAR(at, 10, 1e-9);

    // Game time: stretched by the scale, never while frozen.
    at = -1;
    rt.clock().setTimeScale(0.5);
    // The clock stands at 30 s here. Two game seconds at scale 0.5 take four real ones, so the
    // call falls at 34.
    owner->Invoke("game", 2, [&] { at = rt.clock().realTime(); });
    EXPECT_EQ(drive.Run(10), 1);
    EXPECT_NEAR(at, 34, 1e-9);
    rt.clock().setTimeScale(0);
    owner->Invoke("frozen", 1, [&] { at = -2; });
    EXPECT_EQ(drive.Run(100), 0);
    rt.clock().setTimeScale(1);
    EXPECT_EQ(drive.Run(2), 1);
    EXPECT_EQ(at, -2);
}

// Sixty additions of 1/60 need not sum to exactly 1 in floating point, so an end check without
// care for rounding could take a 61st frame. Frames, steps and the final value are therefore
// compared exactly.
TEST_F(RuntimeTest, AOneSecondTweenAt60HzTakesExactlyOneStepPerFrame) {
    int steps = 0;
    double last = -1;
    Tweens::Value(owner, 0, 1, 1, [&](double v) {
        ++steps;
        last = v;
    }).SetEase(QEasingCurve::Linear);
    EXPECT_EQ(drive.Run(2), 60);
    EXPECT_EQ(steps, 60);
    EXPECT_EQ(last, 1);
}

TEST_F(RuntimeTest, ATweenHandleKillsAndReportsItsTween) {
    Node n("n");
    int completed = 0;
    TweenHandle h =
        Tweens::MoveX(&n, 100, 1).SetEase(QEasingCurve::Linear).OnComplete([&] { ++completed; });
    EXPECT_TRUE(h.IsRunning());
    drive.Advance(0.5);
    h.Kill();
    EXPECT_FALSE(h.IsRunning());
    EXPECT_NEAR(n.x(), 50, 1e-9);
    // The tween has already been killed at x = 50. Had the chain still reached it, x would jump to
    // 100 and the counter would grow by 10.
    h.SetDelay(0).OnComplete([&] { completed += 10; }).Kill(true);  // a dead handle does nothing
    drive.Advance(1);
    EXPECT_NEAR(n.x(), 50, 1e-9);
    EXPECT_EQ(completed, 0);

    // Starts from the 50 left by the killed tween. Kill(true) writes the target and runs the
    // completion inside the call, with no frame needed.
    TweenHandle jump = Tweens::MoveX(&n, 0, 1).OnComplete([&] { ++completed; });
    jump.Kill(true);  // to its end (read from where it stands), completing once
    EXPECT_EQ(n.x(), 0);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(jump);
    EXPECT_EQ(rt.tweens().Count(), 0u);
}

// The app's loop, fed displayed frames of an exact 60 Hz display and a fake wall clock.
struct AppDriverTest : RuntimeTest {
    // The fake wall clock in nanoseconds. It is declared before the driver, whose clock function
    // reads it, so it has its value when the driver is built.
    qint64 ns = 0;
    AppFrameDriver driver{rt, nullptr, [this] { return ns; }};
    AppDriverTest() { driver.start(); }
    void Display(int frames) {
        for (int i = 0; i < frames; ++i) {
            QCoreApplication::sendPostedEvents(&driver);  // the driver plans after each event
            // One sixtieth of a second, rounded up to whole nanoseconds. Sixty of them make
            // 1.00000002 s, so a one-second tween is not left short by rounding.
            ns += 16'666'667;
            driver.DisplayFrame();
        }
    }
};

TEST_F(AppDriverTest, RunsOneFramePerDisplayedFrameOnlyWhileSomethingIsDue) {
    Display(30);
    EXPECT_EQ(driver.framesRun(), 0u);  // idle: displayed frames cost nothing

    int steps = 0;
    double last = -1;
    Tweens::Value(owner, 0, 1, 1, [&](double v) {
        ++steps;
        last = v;
    }).SetEase(QEasingCurve::Linear);
    // The tween takes 60 of these 90 displayed frames, and the driver lets the last 30 pass.
    Display(90);
    EXPECT_EQ(steps, 60);
    EXPECT_EQ(last, 1);
    EXPECT_EQ(driver.framesRun(), 60u);

    // Work scheduled while resting is timed from the moment it was scheduled.
    ns += 5'000'000'000;
    double at = -1;
    owner->Invoke("later", 1, [&] { at = rt.clock().realTime(); });
    // No frame ran during the five-second gap, so scheduling has to bring the clock up to the wall
    // time first. Timed from the old reading, the call would come about five seconds early.
    EXPECT_NEAR(rt.clock().realTime(), double(ns) / 1e9, 1e-6);
    const double scheduledAt = rt.clock().realTime();
    // Thirty displayed frames are 0.5 s, still short of the second. The 40 after them bring it to
    // about 1.17 s, and one of them runs the call.
    Display(30);  // no frames: the wait is a timed one
    EXPECT_EQ(driver.framesRun(), 60u);
    Display(40);  // its frame comes with the display once it is due
    EXPECT_EQ(driver.framesRun(), 61u);
    EXPECT_GE(at, scheduledAt + 1 - 1e-9);
    EXPECT_LT(at, scheduledAt + 1 + 1.0 / 60 + 1e-6);
}

// The real loop on a shown window: frames come from the window while a tween runs, a delayed
// call wakes it once, and nothing runs in between.
TEST_F(RuntimeTest, TheAppLoopRestsOnAShownWindowUntilWorkArrives) {
    QQuickWindow window;
    window.resize(64, 64);
    window.show();
    // Declared after the window, so it is destroyed first and does not outlive the window it
    // points to.
    AppFrameDriver driver(rt, &window);
    driver.start();
    auto processFor = [](int ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    };
    // Gives up after five seconds, so a loop that never wakes fails the test instead of hanging
    // it.
    auto processUntil = [](const std::function<bool()>& done) {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return done();
    };
    processFor(200);
    EXPECT_EQ(driver.framesRun(), 0u);
    EXPECT_EQ(driver.wakeUps(), 0u);

    // An event from outside (a network reply, a key) starts a delayed call.
    bool called = false;
    // The timer lets the work be scheduled from inside the event loop, while the driver is already
    // at rest.
    QTimer::singleShot(0, [&] {
        owner->Invoke(
            "later", 0.2, [&] { called = true; }, true);
    });
    ASSERT_TRUE(processUntil([&] { return called; }));
    EXPECT_EQ(driver.framesRun(), 1u);

    Node n("n");
    bool done = false;
    QTimer::singleShot(0, [&] { Tweens::Fade(&n, 0, 0.2).OnComplete([&] { done = true; }); });
    ASSERT_TRUE(processUntil([&] { return done; }));
    // How many frames 0.2 s gives depends on the display, so the test asks for more than two and
    // then checks that the number stops growing.
    const uint64_t frames = driver.framesRun();
    EXPECT_GT(frames, 2u);
    processFor(200);
    EXPECT_EQ(driver.framesRun(), frames);
}

Routine DestroyAfter(Node* doomed, double seconds) {
    co_await WaitForSeconds(seconds);
    doomed->Destroy();
}

// A node destroyed in a frame (here by a routine of another owner, which runs before the
// tweens step) keeps nothing running until its deletion at the end of that frame: not its
// own tweens and delayed calls, nor the tweens and routines of the nodes under it.
TEST_F(RuntimeTest, DestroyStopsWhatTheNodeAndEveryNodeUnderItRunAtOnce) {
    int steps = 0, destroyed = 0;
    bool childArrived = false, ownFaded = false, called = false;
    auto* doomed = new Node("doomed");
    auto* child = new Node("child", doomed);
    auto* grandchild = new Node("grandchild", child);
    Tweens::Move(child, {100, 0}, 0.5).OnComplete([&] { childArrived = true; });
    Tweens::Fade(doomed, 0, 0.5).OnComplete([&] { ownFaded = true; });
    grandchild->StartRoutine(Steps(&steps, &destroyed));
    doomed->Invoke("later", 0.6, [&] { called = true; });
    owner->StartRoutine(DestroyAfter(doomed, 0.49));  // due in the frame the tweens end
    // Goes past 0.6 s as well, when the node's delayed call would have been due.
    drive.Advance(0.7);
    EXPECT_FALSE(childArrived);
    EXPECT_FALSE(ownFaded);
    EXPECT_FALSE(called);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(rt.tweens().Count(), 0u);
    EXPECT_EQ(rt.scheduler().Count(), 0u);
}
