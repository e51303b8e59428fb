// The dynamic children of a node as a list model: every child operation reaches the model
// as the matching row operation (never a reset, except a refill), checked by Qt's model
// tester; a destroyed child leaves the model before its object dies.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QPointer>
#include <functional>
#include <memory>
#include <ostream>

#include "Controller.h"
#include "NodeListModel.h"
#include "Runtime.h"
#include "ScrollNode.h"

namespace {

// The object name serves as the row's tag, which the fixture reads back through the model and
// through the node. The name given to the base class is what the template name role returns.
class RowCtl : public Controller {
public:
    explicit RowCtl(const QString& tag) : Controller("TestRow") { setObjectName(tag); }
};

// Every warning while it exists (the model tester reports through qWarning).
class WarningLog {
public:
    // The log is registered before the handler is installed, so the first message to arrive
    // already finds it. The destructor goes the other way round and takes the handler out first.
    WarningLog() {
        current_ = this;
        previous_ = qInstallMessageHandler(&WarningLog::Handle);
    }
    ~WarningLog() {
        qInstallMessageHandler(previous_);
        current_ = nullptr;
    }
    QStringList messages;

private:
    // Qt takes a plain function pointer, so the handler is static and reaches the log through
    // static members. They have room for one log, so two must not exist at once. Messages are
    // passed on to the earlier handler and still show in the test output.
    static void Handle(QtMsgType type, const QMessageLogContext& ctx, const QString& text) {
        if (current_ && type >= QtWarningMsg) current_->messages.push_back(text);
        if (previous_) previous_(type, ctx, text);
    }
    static inline WarningLog* current_ = nullptr;
    static inline QtMessageHandler previous_ = nullptr;
};

// A list node with rows "a", "b", "c", its model under Qt's tester, and a log of the row
// operations the model announced.
struct ListFixture {
    // The rows are made before the model and its connections, so the operation log starts empty.
    // In its warning mode the tester reports a broken model rule as a message, which ends up in
    // the warning log; tests must therefore check that log to notice it.
    ListFixture() {
        for (const char* tag : {"a", "b", "c"}) Instantiate<RowCtl>(list.get(), tag);
        model = std::make_unique<NodeListModel>(list.get());
        tester = std::make_unique<QAbstractItemModelTester>(
            model.get(), QAbstractItemModelTester::FailureReportingMode::Warning);
        auto* m = model.get();
        QObject::connect(m, &QAbstractItemModel::rowsInserted, [this](auto&, int f, int l) {
            ops << QStringLiteral("insert %1-%2").arg(f).arg(l);
        });
        QObject::connect(m, &QAbstractItemModel::rowsRemoved, [this](auto&, int f, int l) {
            ops << QStringLiteral("remove %1-%2").arg(f).arg(l);
        });
        // Qt gives the destination as a position in the list before the move. Taking the first of
        // three rows to the end is thus announced as "move 0 before 3", although the row ends at
        // index 2.
        QObject::connect(m, &QAbstractItemModel::rowsMoved,
                         [this](auto&, int f, int, auto&, int to) {
                             ops << QStringLiteral("move %1 before %2").arg(f).arg(to);
                         });
        QObject::connect(m, &QAbstractItemModel::modelReset, [this] { ops << "reset"; });
    }
    // The operation log is the last member and would be destroyed first, while the connected
    // handlers write to it. Tester and model therefore go here, the tester before the model it
    // watches, and the list dies later without announcing anything.
    ~ListFixture() {
        tester.reset();
        model.reset();
    }
    Node* row(int i) const { return list->dynamicChildren().at(i); }
    // The rows as the model shows them (controller role), by tag.
    QString ModelTags() const {
        // Goes through rowCount, index and data as a view would, so it shows what the model
        // reports and not what the node holds. A row without a controller appears as "?".
        QString out;
        for (int i = 0; i < model->rowCount(); ++i) {
            auto* ctl =
                model->data(model->index(i), NodeListModel::ControllerRole).value<QObject*>();
            out += ctl ? ctl->objectName() : QStringLiteral("?");
        }
        return out;
    }
    QString NodeTags() const {
        QString out;
        for (Node* n : list->dynamicChildren()) out += n->objectName();
        return out;
    }

    // Members are destroyed in reverse order, so the list and its nodes die while the runtime, its
    // driver and the warning log are still there. Keep the log first and the runtime ahead of the
    // list.
    WarningLog warnings;
    Runtime rt;
    VirtualFrameDriver drive{rt};
    std::unique_ptr<Node> list = std::make_unique<Node>("list");
    std::unique_ptr<NodeListModel> model;
    std::unique_ptr<QAbstractItemModelTester> tester;
    QStringList ops;
};

// One row of the table: the operation is run on a fresh fixture, then both the resulting list and
// the exact sequence of announcements are compared.
struct ChildOperation {
    const char* name;
    std::function<void(ListFixture&)> run;
    const char* rows;  // the list afterwards, by tag
    QStringList ops;   // what the model announced
};

// Destroys the node that owns this very routine. The wait comes first, so that it happens inside a
// frame and not within the call that starts the routine.
Routine DestroyAfterAFrame(Node* self) {
    co_await NextFrame();
    self->Destroy();
}

// Positions out of range are clamped: -5 inserts at the front and 99 moves to the end. A move to
// the present place announces nothing. Clearing the list is one removal of the range 0-2, and a
// refill is one reset however many rows leave and arrive.
const ChildOperation kOperations[] = {
    {"Append",
     [](ListFixture& f) { Instantiate<RowCtl>(f.list.get(), "d"); },
     "abcd",
     {"insert 3-3"}},
    {"InsertInTheMiddle",
     [](ListFixture& f) { f.list->InsertChild(1, new RowCtl("d")); },
     "adbc",
     {"insert 1-1"}},
    {"InsertAtTheFront",
     [](ListFixture& f) { f.list->InsertChild(-5, new RowCtl("d")); },
     "dabc",
     {"insert 0-0"}},
    {"DestroyInTheMiddle", [](ListFixture& f) { f.row(1)->Destroy(); }, "ac", {"remove 1-1"}},
    {"DestroyTwice",
     [](ListFixture& f) {
         // The node is fetched once, because after the first Destroy index 1 would be "c". The
         // pointer stays usable for the second call since deletion waits for the end of the frame.
         Node* b = f.row(1);
         b->Destroy();
         b->Destroy();
     },
     "ac",
     {"remove 1-1"}},
    {"DeleteDirectly", [](ListFixture& f) { delete f.row(2); }, "ab", {"remove 2-2"}},
    {"MoveDown", [](ListFixture& f) { f.row(0)->SetSiblingIndex(2); }, "bca", {"move 0 before 3"}},
    {"MoveUp", [](ListFixture& f) { f.row(2)->SetSiblingIndex(0); }, "cab", {"move 2 before 0"}},
    {"MoveBeyondTheEnd",
     [](ListFixture& f) { f.row(1)->SetSiblingIndex(99); },
     "acb",
     {"move 1 before 3"}},
    {"InsertingAChildOfTheListMovesIt",
     [](ListFixture& f) { f.list->InsertChild(0, f.row(2)); },
     "cab",
     {"move 2 before 0"}},
    {"MoveToItsOwnPlace", [](ListFixture& f) { f.row(1)->SetSiblingIndex(1); }, "abc", {}},
    {"DestroyFromARoutine",
     [](ListFixture& f) {
         Node* b = f.row(1);
         b->StartRoutine(DestroyAfterAFrame(b));
         // The first frame resumes the routine, which destroys its owner; the second shows that
         // nothing of it is left to run.
         f.drive.Frames(2);
     },
     "ac",
     {"remove 1-1"}},
    {"Refill",
     [](ListFixture& f) {
         // The new rows are made inside the callback, so they belong to the refill and are covered
         // by its single reset.
         f.list->RefillChildren([&] {
             for (const char* tag : {"x", "y"}) Instantiate<RowCtl>(f.list.get(), tag);
         });
     },
     "xy",
     {"reset"}},
    {"RefillWithNothing", [](ListFixture& f) { f.list->RefillChildren({}); }, "", {"reset"}},
    {"DestroyChildren", [](ListFixture& f) { f.list->DestroyChildren(); }, "", {"remove 0-2"}},
    {"MoveToAnotherList",
     [](ListFixture& f) {
         // The other node is a local and dies with the lambda, taking row "a" along. The list must
         // have let go of the row before that, when it was added to the other node.
         Node other("other");
         other.AddChild(f.row(0));
     },
     "bc",
     {"remove 0-0"}},
    {"AddingADestroyedNodeIsRefused",
     [](ListFixture& f) {
         // The node is destroyed before it ever had a parent. It still exists when it is offered
         // to the list, which must not take in a node that is waiting for its deletion.
         auto* d = new RowCtl("d");
         d->Destroy();
         f.list->AddChild(d);
     },
     "abc",
     {}},
};

// GoogleTest finds this function by the argument's type and uses it to name the parameter in its
// messages; without it the struct would be shown as raw bytes.
void PrintTo(const ChildOperation& c, std::ostream* os) {
    *os << c.name;
}

class NodeListModelTest : public ::testing::TestWithParam<ChildOperation> {};

// The tags are compared twice: right after the operation, while destroyed rows still exist as
// objects, and again once a frame has deleted them. The late deletion must change nothing the
// model shows.
TEST_P(NodeListModelTest, ChildOperationsBecomeRowOperations) {
    ListFixture f;
    const ChildOperation& c = GetParam();
    c.run(f);
    EXPECT_EQ(f.NodeTags(), c.rows);
    EXPECT_EQ(f.ModelTags(), c.rows) << "the model does not show the node's list";
    EXPECT_EQ(f.model->count(), f.model->rowCount());
    EXPECT_EQ(f.ops, c.ops);
    f.drive.Frames(1);  // destroyed rows are deleted now
    EXPECT_EQ(f.ModelTags(), c.rows);
    EXPECT_TRUE(f.warnings.messages.isEmpty()) << f.warnings.messages.join('\n').toStdString();
}

// The row's name becomes part of the test's name, so it must be unique and consist of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Operations, NodeListModelTest, ::testing::ValuesIn(kOperations),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NodeListModelLifetimeTest, ADestroyedRowLeavesTheModelBeforeItsObjectDies) {
    ListFixture f;
    // A QPointer turns null when its object is deleted, which tells a node that is merely marked
    // as destroyed from one that is gone.
    QPointer<Node> b = f.row(1);
    b->Destroy();
    EXPECT_FALSE(b.isNull());
    EXPECT_TRUE(b->destroyPending());
    EXPECT_EQ(f.ModelTags(), "ac");
    EXPECT_EQ(b->SiblingIndex(), -1);
    EXPECT_EQ(b->parentNode(), f.list.get()) << "the parent link stays until the deletion";
    f.drive.Frames(1);
    EXPECT_TRUE(b.isNull());
}

TEST(NodeListModelLifetimeTest, TheModelEmptiesWhenItsNodeDies) {
    ListFixture f;
    QPointer<Node> a = f.row(0);
    // Here the node dies before its model, the reverse of the fixture's usual order. The model
    // must announce the loss as one removal and afterwards answer as an empty list instead of
    // touching the dead node.
    f.list.reset();
    EXPECT_TRUE(a.isNull());
    EXPECT_EQ(f.model->rowCount(), 0);
    EXPECT_EQ(f.ops, QStringList{"remove 0-2"});
    EXPECT_TRUE(f.warnings.messages.isEmpty()) << f.warnings.messages.join('\n').toStdString();
}

TEST(NodeListModelLifetimeTest, RolesAreTheControllerAndItsTemplateName) {
    ListFixture f;
    const QHash<int, QByteArray> roles = f.model->roleNames();
    EXPECT_EQ(roles.value(NodeListModel::ControllerRole), "ctl");
    EXPECT_EQ(roles.value(NodeListModel::TemplateNameRole), "templateName");
    const QModelIndex first = f.model->index(0);
    EXPECT_EQ(f.model->data(first, NodeListModel::TemplateNameRole).toString(), "TestRow");
    EXPECT_EQ(f.model->data(first, NodeListModel::ControllerRole).value<QObject*>(), f.row(0));
    // The node's own model is made once and shared by its views.
    EXPECT_EQ(f.list->childModel(), f.list->childModel());
    EXPECT_EQ(f.list->childModel()->rowCount(), 3);
}

// ---- a scrolled area's state ----

struct ScrollFixture : ::testing::Test {
    Runtime rt;
    VirtualFrameDriver drive{rt};
    ScrollNode scroll{"scroll"};
    ScrollFixture() {
        scroll.reportLayout(100, 50, 400, 300);  // the visible part
        // The farthest offset is content minus view: 1200 - 400 = 800 across and 900 - 300 = 600
        // down. The numbers in the tests below rest on these two ranges.
        scroll.reportContentSize(1200, 900);
    }
};

TEST_F(ScrollFixture, ScrollingStaysWithinTheContent) {
    scroll.ScrollTo({300, 200});
    EXPECT_EQ(scroll.scroll(), QPointF(300, 200));
    EXPECT_DOUBLE_EQ(scroll.normalizedX(), 300.0 / 800);
    scroll.ScrollTo({5000, -10});
    EXPECT_EQ(scroll.scroll(), QPointF(800, 0));
    // Half of the vertical range of 600 is 300; the horizontal offset stays at the 800 it was
    // clamped to.
    scroll.setNormalizedY(0.5);
    EXPECT_EQ(scroll.scroll(), QPointF(800, 300));
    scroll.reportContentSize(200, 100);  // content smaller than the view: nothing to scroll
    scroll.ResetScroll();
    EXPECT_EQ(scroll.scroll(), QPointF(0, 0));
    // With no range to scroll, the normalized position reads 0 whatever was set, where dividing by
    // the range would give no number.
    scroll.setNormalizedX(1);
    EXPECT_EQ(scroll.normalizedX(), 0);
}

TEST_F(ScrollFixture, APagePositionTweensFromStartToEnd) {
    // The tween runs from 0 to 1 and each value is scaled by the range of 800, so half the time
    // gives 400. The end is compared exactly because the last value must be 1 itself.
    Tweens::Value(&scroll, 0, 1, 0.5, [this](double v) {
        scroll.setNormalizedX(v);
    }).SetEase(QEasingCurve::Linear);
    drive.Advance(0.25);
    EXPECT_NEAR(scroll.contentX(), 400, 1e-6);
    drive.Advance(0.25);
    EXPECT_EQ(scroll.contentX(), 800);
}

TEST_F(ScrollFixture, AnElementIsBroughtIntoViewByItsLayout) {
    Node content("content", &scroll);
    Node below("below", &content);
    content.reportLayout(0, 0, 1200, 900);
    below.reportLayout(20, 500, 100, 80);  // content y 500..580, the view shows 0..300
    // The element ends at 580 and the view is 300 high, so 580 - 300 = 280 is the smallest offset
    // that shows it whole.
    scroll.BringIntoView(&below);
    EXPECT_EQ(scroll.scroll(), QPointF(0, 280));
    // The view scrolled the content up: the element now shows at 220.
    content.reportLayout(0, -280, 1200, 900);
    below.reportLayout(20, 500, 100, 80);
    scroll.ScrollTo({0, 560});
    // No view is attached, so the test itself reports the content as shifted by the scroll offset.
    // The element now lies at 500 - 560 = -60, above the visible part, and is brought to the top
    // edge with an offset of 500.
    content.reportLayout(0, -560, 1200, 900);
    scroll.BringIntoView(&below);  // above the view now
    EXPECT_EQ(scroll.scroll(), QPointF(0, 500));
    Node stranger("stranger");
    scroll.BringIntoView(&stranger);  // not in this area: nothing moves
    EXPECT_EQ(scroll.scroll(), QPointF(0, 500));
}

TEST_F(ScrollFixture, ARowOfTheListIsBroughtIntoViewByItsIndex) {
    std::vector<int> asked;
    QObject::connect(&scroll, &ScrollNode::rowIntoViewRequested,
                     [&](int index) { asked.push_back(index); });
    for (int i = 0; i < 5; ++i) Instantiate<RowCtl>(&scroll, QString::number(i));
    // These rows are children of the scroll node itself and have had no layout reported. The
    // request goes out as a signal with the row's index, for whoever shows the list to carry out.
    scroll.BringIntoView(scroll.dynamicChildren().at(3));
    EXPECT_EQ(asked, std::vector<int>{3});
}

}  // namespace
