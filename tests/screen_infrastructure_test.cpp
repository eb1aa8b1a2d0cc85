#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "coro_test.h"
#include "test_clock.h"
#include "ui/design_scale.h"
#include "ui/dialog_frame.h"
#include "ui/dialog_helper.h"
#include "ui/dialog_layer.h"
#include "ui/drop_shadow.h"
#include "ui/fade_animation.h"
#include "ui/navigator.h"
#include "ui/screen_host.h"
#include "ui/toast_service.h"

Q_DECLARE_METATYPE(Navigator::Transition)

namespace {

// A page that knows the route it was built for.
QWidget* page(const QString& name) {
  auto* widget = new QWidget;
  widget->setObjectName(name);
  return widget;
}

RouteTable routes() {
  RouteTable table;
  for (const QString name : {"/menu", "/viewOrder", "/paymentMethod"})
    table.add(name, [name](const QVariant&) { return page(name); });
  table.add("/option", RouteTable::argumentPage());
  table.setFallback([](const QVariant&) { return page("Home"); });
  return table;
}

// Lets pages and dialogs removed by deleteLater go.
void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// A real tap through the window system, hit-tested like a finger.
void tap(QWidget* window, QPoint at) {
  QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
}
QPoint centreOf(QWidget* widget, QWidget* window) {
  return widget->mapTo(window, widget->rect().center());
}

// The colour of one pixel of what the window shows.
QColor pixel(QWidget* window, QPoint at) { return window->grab().toImage().pixelColor(at); }

// A white card with a line of text, the way the kiosk's cards and panels are.
class Card : public QWidget {
 public:
  explicit Card(QWidget* parent, qreal cornerRadius = 0)
      : QWidget(parent), text_(new QLabel(QStringLiteral("Card"), this)), radius_(cornerRadius) {
    text_->move(20, 20);
  }
  QLabel* text() const { return text_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(rect(), radius_, radius_);
  }

 private:
  QLabel* text_;
  qreal radius_;
};

// The largest difference of one colour channel between two pictures of one size.
int largestDifference(const QImage& a, const QImage& b) {
  int largest = 0;
  for (int y = 0; y < a.height(); ++y) {
    const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
    for (int x = 0; x < a.width(); ++x)
      largest = std::max(
          {largest, std::abs(qRed(p[x]) - qRed(q[x])), std::abs(qGreen(p[x]) - qGreen(q[x])),
           std::abs(qBlue(p[x]) - qBlue(q[x])), std::abs(qAlpha(p[x]) - qAlpha(q[x]))});
  }
  return largest;
}

}  // namespace

class ScreenInfrastructureTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void looksLikeTheStandardShadow_data();
  void looksLikeTheStandardShadow();
  void init() {
    clock_ = std::make_unique<TestClock>();
    toasts_ = std::make_unique<ToastService>(*clock_);
    host_ = std::make_unique<ScreenHost>(*clock_, *toasts_, routes());
    host_->resize(540, 960);
    host_->show();
    QVERIFY(QTest::qWaitForWindowExposed(host_.get()));
  }
  void cleanup() {
    toasts_->dismiss();
    host_.reset();
    flushDeletes();
    toasts_.reset();
    clock_.reset();
  }

  void designScaleFitsThePortraitDesign() {
    QCOMPARE(DesignScale::factor(), 0.5);
    QCOMPARE(DesignScale::px(100), 50);
    QCOMPARE(DesignScale::px(1), 1);  // never rounds a positive length away
    QCOMPARE(DesignScale::font(40).pixelSize(), 20);
    // The design's proportions: the whole window's scale is the screens' one.
    QCOMPARE(DesignScale::factor(DesignScale::Area::Window), 0.5);
    // A landscape window: the height limits the factor.
    DesignScale::setWindowSize(QSizeF(1920, 960));
    QCOMPARE(DesignScale::factor(), 0.5);
    // The whole window's scale fits a square of the design's width: 1080 units are its height.
    QCOMPARE(DesignScale::factor(DesignScale::Area::Window), 960 / 1080.0);
    {
      const DesignScale::Use window(DesignScale::Area::Window);
      QCOMPARE(DesignScale::px(1080), 960);
      QCOMPARE(DesignScale::font(27).pixelSize(), 24);
    }
    QCOMPARE(DesignScale::px(100), 50);  // the screens' again
    DesignScale::setWindowSize(QSizeF(540, 960));
  }

  void navigatorKeepsStackAndRouteName() {
    Navigator* nav = host_->navigator();
    nav->push("/menu");
    QCOMPARE(nav->depth(), 1);
    QCOMPARE(nav->currentRouteName(), QString("/menu"));

    TaskRun<QVariant> review(nav->push("/viewOrder"));
    QCOMPARE(nav->currentPage()->objectName(), QString("/viewOrder"));
    QVERIFY(!review.done());
    QPointer<QWidget> reviewPage = nav->currentPage();
    QVERIFY(nav->pop(QVariant(42)));
    QVERIFY(review.done());
    QCOMPARE(review.value()->toInt(), 42);
    QCOMPARE(nav->currentPage()->objectName(), QString("/menu"));
    // A plain close leaves the name of the last route opened by name.
    QCOMPARE(nav->currentRouteName(), QString("/viewOrder"));
    clock_->advance(Navigator::kTransitionMs);
    flushDeletes();
    QVERIFY(!reviewPage);
    QVERIFY(!nav->pop());  // the last page stays
    QCOMPARE(nav->depth(), 1);

    // In place of the top page: its opener gets the replacement's result.
    TaskRun<QVariant> method(nav->push("/paymentMethod"));
    TaskRun<QVariant> again(nav->pushReplacement("/viewOrder", {}, QVariant("replaced")));
    QCOMPARE(method.value()->toString(), QString("replaced"));
    QCOMPARE(nav->depth(), 2);
    QCOMPARE(nav->currentRouteName(), QString("/viewOrder"));

    // A page opened as an object keeps the route name; one passed as argument is shown as is.
    auto* editor = page("editor");
    nav->pushPage(editor);
    QCOMPARE(nav->currentPage(), editor);
    QCOMPARE(nav->currentRouteName(), QString("/viewOrder"));
    auto* wizard = page("wizard");
    QPointer<QWidget> wizardAlive = wizard;
    nav->push("/option", RouteTable::pageArgument(wizard));
    QCOMPARE(nav->currentPage(), wizard);
    QCOMPARE(nav->currentRouteName(), QString("/option"));

    // Clearing the stack: every waiting opener learns its page is gone; an unknown name is
    // recorded and falls back.
    nav->pushNamedAndRemoveAll("/nowhere");
    QCOMPARE(nav->depth(), 1);
    QCOMPARE(nav->currentPage()->objectName(), QString("Home"));
    QCOMPARE(nav->currentRouteName(), QString("/nowhere"));
    QVERIFY(again.done());
    QVERIFY(!again.value()->isValid());
    clock_->advance(Navigator::kTransitionMs);
    flushDeletes();
    QVERIFY(!wizardAlive);
    QCOMPARE(nav->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
  }

  void tapOnPageClosesItWithResult() {
    Navigator* nav = host_->navigator();
    nav->push("/menu");
    auto* screen = page("tip");
    auto* done = new QPushButton("done", screen);
    done->setGeometry(100, 100, 200, 80);
    connect(done, &QPushButton::clicked, screen, [screen] { Navigator::of(screen)->pop(7); });
    TaskRun<QVariant> tip(nav->pushPage(screen));
    clock_->advance(Navigator::kTransitionMs);
    tap(host_.get(), centreOf(done, host_.get()));
    QVERIFY(tip.done());
    QCOMPARE(tip.value()->toInt(), 7);
  }

  void transitionSlidesThenHidesPageBelow_data() {
    QTest::addColumn<Navigator::Transition>("transition");
    QTest::newRow("slide") << Navigator::Transition::Slide;
    QTest::newRow("fade") << Navigator::Transition::Fade;
  }
  void transitionSlidesThenHidesPageBelow() {
    QFETCH(Navigator::Transition, transition);
    Navigator* nav = host_->navigator();
    nav->push("/menu", {}, Navigator::Transition::None);
    QWidget* menu = nav->currentPage();
    nav->push("/viewOrder", {}, transition);
    QWidget* review = nav->currentPage();
    QVERIFY(nav->isAnimating());
    clock_->advance(Navigator::kTransitionMs / 2);
    QVERIFY(menu->isVisible());
    if (transition == Navigator::Transition::Slide) {
      QVERIFY(review->x() > 0 && review->x() < nav->width());
    } else {
      auto* effect = qobject_cast<QGraphicsOpacityEffect*>(review->graphicsEffect());
      QVERIFY(effect && effect->opacity() > 0.0 && effect->opacity() < 1.0);
    }
    clock_->advance(Navigator::kTransitionMs / 2);
    QVERIFY(!nav->isAnimating());
    QCOMPARE(review->geometry(), nav->rect());
    QVERIFY(!review->graphicsEffect());
    QVERIFY(!menu->isVisible());
  }

  void awaitedDialogEndsWithItsResultNotOnBarrierTap() {
    // A button on the screen right where the barrier will lie.
    int behindTaps = 0;
    QPushButton* behind = buttonOnAScreen(&behindTaps);

    auto* content = new QWidget;
    content->setFixedSize(300, 200);
    auto* yes = new QPushButton("yes", content);
    yes->setGeometry(50, 60, 200, 80);
    connect(yes, &QPushButton::clicked, [yes] { DialogLayer::closeDialogOf(yes, true); });

    DialogLayer* dialogs = host_->dialogs();
    TaskRun<QVariant> answer(dialogs->show(content, DialogOptions{}));
    clock_->advance(DialogFrame::kFadeMs);
    QCOMPARE(dialogs->count(), 1);

    tap(host_.get(), centreOf(behind, host_.get()));
    QCOMPARE(behindTaps, 0);
    QVERIFY(!answer.done());
    QCOMPARE(dialogs->count(), 1);

    tap(host_.get(), centreOf(yes, host_.get()));
    QVERIFY(answer.done());
    QCOMPARE(answer.value()->toBool(), true);
    QCOMPARE(dialogs->count(), 0);
    clock_->advance(DialogFrame::kFadeMs);
    flushDeletes();
    QVERIFY(!dialogs->isVisible());
    tap(host_.get(), centreOf(behind, host_.get()));
    QCOMPARE(behindTaps, 1);
  }

  // A dialog that has answered no longer holds the screen while it fades out and until it is
  // deleted: the next tap reaches the screen below.
  void leavingDialogLetsTapsThrough() {
    int behindTaps = 0;
    QPushButton* behind = buttonOnAScreen(&behindTaps);
    DialogLayer* dialogs = host_->dialogs();
    TaskRun<QVariant> first(dialogs->show(new QLabel("first"), DialogOptions{}));
    clock_->advance(DialogFrame::kFadeMs);
    QVERIFY(dialogs->closeTop(true));
    tap(host_.get(), centreOf(behind, host_.get()));
    QCOMPARE(behindTaps, 1);
    clock_->advance(DialogFrame::kFadeMs);  // gone from sight, not deleted yet
    tap(host_.get(), centreOf(behind, host_.get()));
    QCOMPARE(behindTaps, 2);
    // A new dialog holds the screen again.
    TaskRun<QVariant> second(dialogs->show(new QLabel("second"), DialogOptions{}));
    clock_->advance(DialogFrame::kFadeMs);
    tap(host_.get(), centreOf(behind, host_.get()));
    QCOMPARE(behindTaps, 2);
    QVERIFY(!second.done());
    dialogs->closeTop(false);
    clock_->advance(DialogFrame::kFadeMs);
    flushDeletes();
  }

  void keyedDialogIsFoundAndClosed() {
    DialogLayer* dialogs = host_->dialogs();
    QVERIFY(!dialogs->hasKeyedDialog());
    QVERIFY(!dialogs->closeKeyedDialog());

    DialogOptions keyed;
    keyed.carriesNavigatorKey = true;
    auto* confirm = new QLabel("remove?");
    TaskRun<QVariant> confirmation(dialogs->show(confirm, keyed));
    TaskRun<QVariant> other(dialogs->show(new QLabel("name"), DialogOptions{}));
    QVERIFY(dialogs->hasKeyedDialog());
    QCOMPARE(dialogs->keyedDialogContent(), confirm);

    // Clearing the screens' stack leaves dialogs open.
    host_->navigator()->pushNamedAndRemoveAll("/");
    QCOMPARE(dialogs->count(), 2);

    // The keyed dialog closes even when another lies above it; that one stays.
    QVERIFY(dialogs->closeKeyedDialog(false));
    QVERIFY(confirmation.done());
    QCOMPARE(confirmation.value()->toBool(), false);
    QVERIFY(!other.done());
    QVERIFY(!dialogs->hasKeyedDialog());
    QCOMPARE(dialogs->count(), 1);

    // A dialog whose content goes away ends as closed without a result.
    delete dialogs->topContent();
    QVERIFY(other.done());
    QVERIFY(!other.value()->isValid());
    QCOMPARE(dialogs->count(), 0);
  }

  void dialogHelperDropsInFromAbove_data() {
    QTest::addColumn<int>("elapsedMs");
    QTest::addColumn<double>("opacity");
    QTest::addColumn<double>("offset");
    QTest::newRow("start") << 0 << 0.0 << -200.0;
    QTest::newRow("rises first") << 40 << 0.2 << -218.5;
    QTest::newRow("halfway") << 100 << 0.5 << -78.7;
    QTest::newRow("overshoots") << 160 << 0.8 << 18.4;
    QTest::newRow("settled") << 200 << 1.0 << 0.0;
  }
  void dialogHelperDropsInFromAbove() {
    QFETCH(int, elapsedMs);
    QFETCH(double, opacity);
    QFETCH(double, offset);
    host_->navigator()->push("/menu", {}, Navigator::Transition::None);
    auto* content = new QWidget;
    DialogHelper::show(host_->navigator()->currentPage(), [content] { return content; });
    clock_->advance(elapsedMs);
    auto* frame = qobject_cast<DialogFrame*>(content->parentWidget());
    QVERIFY(frame);
    QVERIFY(qAbs(frame->contentOpacity() - opacity) < 0.005);
    QVERIFY2(qAbs(frame->contentOffset() - offset) < 0.5,
             qPrintable(QString::number(frame->contentOffset())));
    // What is drawn follows: the content's place and its opacity.
    QVERIFY(qAbs(content->y() - offset) <= 1.0);
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(content->graphicsEffect());
    if (opacity < 1.0)
      QVERIFY(effect && qAbs(effect->opacity() - opacity) < 0.005);
    else
      QVERIFY(!effect);
  }

  void dialogHelperBarrierDimsOnlyWithColour() {
    Navigator* nav = host_->navigator();
    auto* screen = page("white");
    screen->setAutoFillBackground(true);
    screen->setPalette(QPalette(Qt::white));
    nav->pushPage(screen, Navigator::Transition::None);
    const QPoint corner(5, 5);
    QCOMPARE(pixel(host_.get(), corner), QColor(Qt::white));

    auto* clear = new QWidget;
    DialogHelper::show(screen, [clear] { return clear; });
    clock_->advance(DialogFrame::kDropInMs);
    QCOMPARE(pixel(host_.get(), corner), QColor(Qt::white));
    DialogLayer::closeDialogOf(clear);
    clock_->advance(DialogFrame::kDropInMs);
    flushDeletes();

    DialogHelper::show(
        screen, [] { return new QWidget; }, QColor(0, 0, 0, 128));
    clock_->advance(DialogFrame::kDropInMs);
    QVERIFY(pixel(host_.get(), corner).lightness() < 160);
  }

  // The animation runs on elapsed time: a step of the wall clock as it starts changes nothing.
  void fadeAnimationRunsAfterItsDelay_data() {
    QTest::addColumn<double>("delay");
    QTest::addColumn<int>("elapsedMs");
    QTest::addColumn<double>("opacity");
    QTest::addColumn<double>("shift");
    QTest::addColumn<int>("stepMs");  // the wall clock's step as it is shown
    QTest::newRow("delay 1, before") << 1.0 << 500 << 0.0 << 120.0 << 0;
    QTest::newRow("delay 1, started") << 1.0 << 510 << 0.02 << 116.0 << 0;
    QTest::newRow("delay 1, halfway") << 1.0 << 750 << 0.5 << 37.8 << 0;
    QTest::newRow("delay 1, ended") << 1.0 << 1000 << 1.0 << 0.0 << 0;
    QTest::newRow("delay 2.2, before") << 2.2 << 1100 << 0.0 << 120.0 << 0;
    QTest::newRow("delay 2.2, halfway") << 2.2 << 1350 << 0.5 << 37.8 << 0;
    QTest::newRow("delay 0, halfway") << 0.0 << 250 << 0.5 << 37.8 << 0;
    QTest::newRow("long after") << 0.5 << 5000 << 1.0 << 0.0 << 0;
    QTest::newRow("delay 1, halfway, clock set forward 1 h")
        << 1.0 << 750 << 0.5 << 37.8 << 3600000;
    QTest::newRow("delay 1, halfway, clock set back 1 h") << 1.0 << 750 << 0.5 << 37.8 << -3600000;
  }
  void fadeAnimationRunsAfterItsDelay() {
    QFETCH(double, delay);
    QFETCH(int, elapsedMs);
    QFETCH(double, opacity);
    QFETCH(double, shift);
    QFETCH(int, stepMs);
    auto* child = new QLabel("title");
    auto* fade = new FadeAnimation(*clock_, delay, child, host_->navigator());
    fade->setGeometry(0, 0, 400, 100);
    clock_->advance(1000);  // not shown yet: nothing runs
    QCOMPARE(fade->opacity(), 0.0);
    fade->show();
    clock_->setNow(clock_->now().addMSecs(stepMs));
    clock_->advance(elapsedMs);
    QVERIFY2(qAbs(fade->opacity() - opacity) < 0.001, qPrintable(QString::number(fade->opacity())));
    QVERIFY2(qAbs(fade->translateX() - shift) < 0.6,
             qPrintable(QString::number(fade->translateX())));
    QVERIFY(qAbs(child->x() - shift) <= 1.0);
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(child->graphicsEffect());
    if (opacity < 1.0)
      QVERIFY(effect && qAbs(effect->opacity() - opacity) < 0.001);
    else
      QVERIFY(!effect);
  }

  void toastVanishesAfterItsTime_data() {
    QTest::addColumn<int>("durationMs");
    QTest::addColumn<int>("expectedMs");
    QTest::newRow("default") << -1 << 2000;
    QTest::newRow("given") << 3000 << 3000;
  }
  void toastVanishesAfterItsTime() {
    QFETCH(int, durationMs);
    QFETCH(int, expectedMs);
    ToastOptions options;
    options.position = ToastPosition::Top;
    if (durationMs >= 0) options.durationMs = durationMs;
    toasts_->show("<b>Please check your network.</b>", options);
    QVERIFY(toasts_->isToastShowing());
    auto* label = toasts_->overlayWidget()->findChild<QLabel*>();
    QVERIFY(label);
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(label->text(), QString("<b>Please check your network.</b>"));
    clock_->advance(expectedMs - 1);
    QVERIFY(toasts_->isToastShowing());
    clock_->advance(1);
    QVERIFY(!toasts_->isToastShowing());
    QVERIFY(!toasts_->overlayWidget());
  }

  // Whoever calls it, the overlay lays out at most its longest text, without control characters
  // (line breaks kept, tabs as a blank), and reports what it shows.
  void overlayCutsItsText_data() {
    QTest::addColumn<bool>("busy");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    const QString face = QString::fromUcs4(U"\U0001F600");
    QTest::newRow("1 MiB toast") << false << QString(1 << 20, 't')
                                 << QString(ToastService::kMaxTextLength, 't');
    QTest::newRow("64 KiB busy text")
        << true << QString(64 * 1024, 'b') << QString(ToastService::kMaxTextLength, 'b');
    QTest::newRow("no cut inside a character")
        << false << QString(ToastService::kMaxTextLength - 1, 'c') + face
        << QString(ToastService::kMaxTextLength - 1, 'c');
    QTest::newRow("control and format characters")
        << false << QStringLiteral("Printer\x1b[5m\a\u202E\tnot found\nPlease check")
        << "Printer[5m not found\nPlease check";
  }
  void overlayCutsItsText() {
    QFETCH(bool, busy);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    if (busy)
      toasts_->showBusy(text);
    else
      toasts_->show(text);
    QCOMPARE(busy ? toasts_->busyText() : toasts_->toastText(), shown);
    auto* label = toasts_->overlayWidget()->findChild<QLabel*>();
    QVERIFY(label);
    QCOMPARE(label->text(), shown);
  }

  void oneOverlayAtATime() {
    toasts_->showBusy("loading...");
    QVERIFY(toasts_->isBusyShowing());
    QCOMPARE(toasts_->busyText(), QString("loading..."));
    // A toast takes the busy overlay's place; closing the busy overlay then leaves it.
    toasts_->show("Please check your network.", {ToastPosition::Top, 2000, OverlayMask::Black});
    QVERIFY(!toasts_->isBusyShowing());
    toasts_->hideBusy();
    QCOMPARE(toasts_->toastText(), QString("Please check your network."));
    // A newer toast restarts the time: the older one's expiry does not end it.
    clock_->advance(1500);
    toasts_->show("Set terminal successful");
    clock_->advance(1000);
    QCOMPARE(toasts_->toastText(), QString("Set terminal successful"));
    clock_->advance(1000);
    QVERIFY(!toasts_->isToastShowing());
  }

  void overlayMaskDecidesWhetherTapsGetThrough() {
    Navigator* nav = host_->navigator();
    nav->push("/menu", {}, Navigator::Transition::None);
    auto* button = new QPushButton("Log In", nav->currentPage());
    button->setGeometry(10, 800, 200, 80);
    button->show();
    int taps = 0;
    connect(button, &QPushButton::clicked, [&taps] { ++taps; });
    toasts_->showBusy("loading...");  // default mask: the screen still takes taps
    tap(host_.get(), centreOf(button, host_.get()));
    QCOMPARE(taps, 1);
    toasts_->show("code 1", {ToastPosition::Top, 2000, OverlayMask::Black});
    tap(host_.get(), centreOf(button, host_.get()));
    QCOMPARE(taps, 1);
  }

 private:
  // A screen with a button at its top left that counts its taps.
  QPushButton* buttonOnAScreen(int* taps) {
    Navigator* nav = host_->navigator();
    nav->push("/menu", {}, Navigator::Transition::None);
    auto* button = new QPushButton("behind", nav->currentPage());
    button->setGeometry(10, 10, 100, 60);
    button->show();
    connect(button, &QPushButton::clicked, [taps] { ++*taps; });
    return button;
  }
  std::unique_ptr<TestClock> clock_;
  std::unique_ptr<ToastService> toasts_;
  std::unique_ptr<ScreenHost> host_;
};

void ScreenInfrastructureTest::looksLikeTheStandardShadow_data() {
  QTest::addColumn<QColor>("colour");
  QTest::addColumn<qreal>("blur");
  QTest::addColumn<QPointF>("offset");
  QTest::newRow("raised card") << QColor(0, 0, 0, 90) << qreal(40) << QPointF(0, 10);
  QTest::newRow("grey panel edge") << QColor(158, 158, 158, 128) << qreal(7) << QPointF(1, 0);
  QTest::newRow("tile, up and left") << QColor(0, 0, 0, 31) << qreal(10) << QPointF(-5, 5);
}

// Side by side with the standard effect: alike when first drawn, on other cards of that size,
// with the same corners and with round ones, after the card's text changes
// (the kept shadow under the new text), after the card grows (a shadow made anew), while its page
// fades in and after, and as its page fades in again with the text changed while it was hidden.
void ScreenInfrastructureTest::looksLikeTheStandardShadow() {
  QFETCH(QColor, colour);
  QFETCH(qreal, blur);
  QFETCH(QPointF, offset);
  // The card on a window, with a shadow of ours or the standard effect.
  const auto scene = [&](QWidget& window, bool ours, qreal cornerRadius = 0) {
    window.resize(400, 320);
    window.setAutoFillBackground(true);
    window.setPalette(QPalette(QColor(240, 240, 240)));
    auto* page = new QWidget(&window);  // a page of the navigator, which fades its pages
    page->setGeometry(20, 10, 380, 310);
    auto* card = new Card(page, cornerRadius);
    card->setGeometry(40, 50, 240, 160);
    if (ours) {
      setDropShadow(card, colour, blur, offset);
      return card;
    }
    auto* effect = new QGraphicsDropShadowEffect(card);
    effect->setColor(colour);
    effect->setBlurRadius(blur);
    effect->setOffset(offset);
    card->setGraphicsEffect(effect);
    return card;
  };
  const auto alike = [&](QWidget& kept, QWidget& standard, const char* when) {
    const QImage a = kept.grab().toImage(), b = standard.grab().toImage();
    QVERIFY2(largestDifference(a, b) <= 2, when);
    // The shadow is there: the backdrop darkens or greys just outside the card, below it.
    const QPoint outside = QPoint(180, 220) + QPoint(0, int(blur / 4) + 1);
    QVERIFY2(a.pixel(outside) != QColor(240, 240, 240).rgb() || offset.y() <= 0, when);
  };
  QWidget kept, standard;
  Card* keptCard = scene(kept, true);
  Card* standardCard = scene(standard, false);
  QVERIFY(dynamic_cast<DropShadow*>(keptCard->graphicsEffect()));
  const auto compare = [&](const char* when) { alike(kept, standard, when); };
  compare("first drawn");
  {
    // Made again for another card of that size and look, and for one with round corners.
    QWidget again, round, roundStandard;
    scene(again, true);
    alike(again, standard, "another card alike");
    scene(round, true, 40);
    scene(roundStandard, false, 40);
    alike(round, roundStandard, "another card with round corners");
  }
  for (Card* card : {keptCard, standardCard}) card->text()->setText(QStringLiteral("Another card"));
  compare("new text");
  for (Card* card : {keptCard, standardCard}) card->resize(280, 200);
  compare("grown");
  // Half faded in: the page's effect draws the page, shadow and card, into a picture first.
  const auto fade = [&](bool fading) {
    for (Card* card : {keptCard, standardCard}) {
      QWidget* page = card->parentWidget();
      page->setGraphicsEffect(fading ? new QGraphicsOpacityEffect(page) : nullptr);
      if (fading) static_cast<QGraphicsOpacityEffect*>(page->graphicsEffect())->setOpacity(0.5);
    }
  };
  fade(true);
  compare("on a fading page");
  fade(false);
  compare("faded in");
  fade(true);
  compare("fading out");
  for (Card* card : {keptCard, standardCard}) {  // gone when faded out, the page changes unseen
    card->parentWidget()->hide();
    card->text()->setText(QStringLiteral("Away"));
  }
  fade(false);
  for (Card* card : {keptCard, standardCard}) card->parentWidget()->show();
  fade(true);
  compare("fading in again, changed while hidden");
  fade(false);
  compare("shown again");
}

QTEST_MAIN(ScreenInfrastructureTest)
#include "screen_infrastructure_test.moc"
