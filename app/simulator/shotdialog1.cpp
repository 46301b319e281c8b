#include "app/simulator/shotdialog1.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>

#include <algorithm>
#include <array>
#include <cmath>

#include "app/simulator/courserunner.h"
#include "app/simulator/startcoursedialog.h"
#include "courses/course.h"
#include "dialogs/aboutdialog.h"
#include "dialogs/actualrangedialog.h"
#include "dialogs/adjustscope.h"
#include "dialogs/adjustscopedialog.h"
#include "dialogs/setbdcdialog.h"
#include "dialogs/turrets.h"
#include "dialogs/winddialog.h"
#include "display/geometry/geometry.h"
#include "display/geometry/picturemask.h"
#include "display/impactview.h"
#include "display/reticle.h"
#include "display/scene.h"
#include "display/shotgroup.h"
#include "platform/drawing/gdiobjects.h"
#include "platform/drawing/surface.h"
#include "platform/widgets/dialogtemplate.h"
#include "platform/widgets/dialogunits.h"
#include "platform/widgets/modal.h"
#include "res/resourcetable.h"
#include "training/coach.h"
#include "training/group.h"

namespace {

// Template IDD_SHOT_FORM, in dialog units.
constexpr int kFormWidth = 258;
constexpr int kFormHeight = 190;

// The scope and its frame are drawn in fixed pixels: the frame's 5-pixel
// strokes run along x = 400 and y = 350, so the client area needs 403 x 353
// pixels to show all of it.
constexpr int kScopeAreaWidth = 403;
constexpr int kScopeAreaHeight = 353;

constexpr auto kMessageMap = std::to_array<MessageMapEntry<CShotDialog1>>({
    {IDC_LEFT, &CShotDialog1::OnLeft},
    {IDC_RIGHT, &CShotDialog1::OnRight},
    {IDC_DOWN, &CShotDialog1::OnDown},
    {IDC_UP, &CShotDialog1::OnUp},
    {ID_SCOPE_RANGE, &CShotDialog1::OnScopeRange},
    {ID_FIRE_NEWSITUATION, &CShotDialog1::OnFireNewSituation},
    {ID_SCOPE_ZERO, &CShotDialog1::OnScopeZero},
    {ID_ADJUST_SCOPE, &CShotDialog1::OnAdjustScope},
    {ID_SCOPE_ADJUST, &CShotDialog1::OnScopeAdjust},
    {ID_FIRE_SHOT, &CShotDialog1::OnFireShot},
    {ID_FIRE_GROUP, &CShotDialog1::OnFireGroup},
    {ID_SCOPE_WIND, &CShotDialog1::OnScopeWind},
    {ID_APP_ABOUT, &CShotDialog1::OnAppAbout},
    // The Training menu: the drill, and the keys, each on the handler of
    // the button or the Fire menu entry it stands for.
    {ID_TRAINING_DRILL, &CShotDialog1::onTrainingDrill},
    {ID_TRAINING_LEFT, &CShotDialog1::OnLeft},
    {ID_TRAINING_RIGHT, &CShotDialog1::OnRight},
    {ID_TRAINING_UP, &CShotDialog1::OnUp},
    {ID_TRAINING_DOWN, &CShotDialog1::OnDown},
    {ID_TRAINING_LEFT_TEN, &CShotDialog1::onTrainingLeftTen},
    {ID_TRAINING_RIGHT_TEN, &CShotDialog1::onTrainingRightTen},
    {ID_TRAINING_UP_TEN, &CShotDialog1::onTrainingUpTen},
    {ID_TRAINING_DOWN_TEN, &CShotDialog1::onTrainingDownTen},
    {ID_TRAINING_FIRE, &CShotDialog1::OnFireShot},
    {ID_TRAINING_GROUP, &CShotDialog1::OnFireGroup},
    {ID_TRAINING_NEWSITUATION, &CShotDialog1::OnFireNewSituation},
    {ID_TRAINING_STARTCOURSE, &CShotDialog1::onTrainingStartCourse},
    {ID_TRAINING_NEXTPROBLEM, &CShotDialog1::onTrainingNextProblem},
    {ID_TRAINING_STOPCOURSE, &CShotDialog1::onTrainingStopCourse},
    {ID_TRAINING_RANGECARD, &CShotDialog1::onTrainingRangeCard},
    {ID_TRAINING_ELEVATION_UP, &CShotDialog1::onTrainingElevationUp},
    {ID_TRAINING_ELEVATION_DOWN, &CShotDialog1::onTrainingElevationDown},
    {ID_TRAINING_WINDAGE_LEFT, &CShotDialog1::onTrainingWindageLeft},
    {ID_TRAINING_WINDAGE_RIGHT, &CShotDialog1::onTrainingWindageRight},
    {ID_TRAINING_ELEVATION_UP_TEN, &CShotDialog1::onTrainingElevationUpTen},
    {ID_TRAINING_ELEVATION_DOWN_TEN, &CShotDialog1::onTrainingElevationDownTen},
    {ID_TRAINING_WINDAGE_LEFT_TEN, &CShotDialog1::onTrainingWindageLeftTen},
    {ID_TRAINING_WINDAGE_RIGHT_TEN, &CShotDialog1::onTrainingWindageRightTen},
    {ID_TRAINING_ZERO_FARTHER, &CShotDialog1::onTrainingZeroFarther},
    {ID_TRAINING_ZERO_NEARER, &CShotDialog1::onTrainingZeroNearer},
    {ID_TRAINING_WINDDRILL, &CShotDialog1::onTrainingWindDrill},
});

// The impact view's grey field with its 10-pixel border: what a magnified
// picture of the shot may show.
constexpr QRect kImpactField(70, 0, 260, 290);

// Below a thousandth of a device pixel, a position is taken for the pixel
// edge it stands on: the layout's pixels of a scaled screen are not exact
// in binary (a third of a device pixel at a scale of 1.5).
constexpr double kEdgeSlack = 1e-3;

// `value` divided by `divisor`, rounded down (also below 0).
int floorDivide(int value, int divisor) {
    const int quotient = value / divisor;
    return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

// The name the resources give `id`, as the widget's object name.
QString nameOf(int id) {
    const std::string_view name = res::symbolName(id);
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

// A push button of the form. As on any form of the window platform, Enter
// presses the focused button, as Space does.
class FormButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            click();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};

}  // namespace

CShotDialog1::CShotDialog1() : m_reticle(std::make_unique<display::KeptReticle>()) {
    // No course is on yet; the runner waits for one.
    m_course = new CourseRunner(this);
    m_course->setEstimateSource([this]() -> std::optional<int> {
        // The estimate typed for the shot counts when the time runs out first.
        const training::RangeEntry entry = m_session.estimate();
        if (m_session.drillOn() && entry.refusal == training::EntryRefusal::None) {
            return entry.metres;
        }
        return std::nullopt;
    });
    connect(m_course, &CourseRunner::problemStarted, this,
            [this](int, const courses::Problem& problem) { putProblemOn(problem); });
    connect(m_course, &CourseRunner::courseEnded, this, &CShotDialog1::endCourse);
    connect(m_course, &CourseRunner::phaseChanged, this, &CShotDialog1::updateButtons);
    // The state already holds its construction values (anchor and centre
    // (200, 140), 100 m, no wind, zero 100 m, no clicks). The About box comes
    // next; the view goes on only once it is closed.
    OnAppAbout();
    m_state.m_bmpTarget = TargetPicture::SoldierStanding;
    m_state.m_aShotPos.fill(Point{});

    setObjectName(nameOf(IDD_SHOT_FORM));
    // paintEvent covers every pixel from the client image.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFont(platform::dialogFont());
    createButtons();
    fitPresentation();
}

CShotDialog1::~CShotDialog1() = default;

QSize CShotDialog1::formSize() {
    return platform::dialogRect(0, 0, kFormWidth, kFormHeight).size();
}

QSize CShotDialog1::scopeAreaSize() {
    return formSize().expandedTo(QSize(kScopeAreaWidth, kScopeAreaHeight));
}

int CShotDialog1::leastFactor(qreal ratio) {
    return std::max(1, static_cast<int>(std::ceil(ratio - kEdgeSlack)));
}

QSize CShotDialog1::leastSize(qreal ratio) {
    const QSize area = scopeAreaSize() * leastFactor(ratio);
    const auto layoutPixels = [ratio](int devicePixels) {
        return static_cast<int>(std::ceil(devicePixels / ratio - kEdgeSlack));
    };
    return QSize(layoutPixels(area.width()), layoutPixels(area.height()));
}

QSize CShotDialog1::sizeHint() const { return leastSize(devicePixelRatioF()); }

QPoint CShotDialog1::viewPixelAt(QPointF position) const {
    // The device pixel under the pointer, then the block it belongs to.
    const auto viewPixel = [this](double layout) {
        const int device = static_cast<int>(std::floor(layout * m_ratio + kEdgeSlack));
        return floorDivide(device, m_factor);
    };
    return QPoint(viewPixel(position.x()), viewPixel(position.y()));
}

void CShotDialog1::setFitToWindow(bool fit) {
    if (fit == m_fitToWindow) {
        return;
    }
    m_fitToWindow = fit;
    // A factor that changes needs the scope drawn anew at it, as a resize.
    if (fitPresentation() && isVisible()) {
        redrawClientArea();
    }
}

int CShotDialog1::factorFor(QSize size) const {
    const int least = leastFactor(m_ratio);
    if (!m_fitToWindow) {
        return least;
    }
    const QSize area = scopeAreaSize();
    const double across = size.width() * m_ratio / area.width();
    const double down = size.height() * m_ratio / area.height();
    const int fits = static_cast<int>(std::floor(std::min(across, down) + kEdgeSlack));
    return std::max(least, fits);
}

bool CShotDialog1::fitPresentation() {
    m_ratio = devicePixelRatioF();
    setMinimumSize(leastSize(m_ratio));
    const int factor = factorFor(size());
    const bool changed = factor != m_factor;
    m_factor = factor;
    placeButtons();
    // The view pixels the widget shows at this factor, the scope area at
    // least.
    const auto viewPixels = [this](int layout) {
        return static_cast<int>(std::ceil(layout * m_ratio / m_factor - kEdgeSlack));
    };
    fitClientImage(QSize(viewPixels(width()), viewPixels(height())));
    return changed;
}

void CShotDialog1::placeButtons() {
    // The template's places are view pixels: the factor multiplies them into
    // device pixels, the screen's scale back into the layout's.
    const double scale = m_factor / m_ratio;
    for (const ButtonPlace& each : m_buttons) {
        if (each.button == nullptr) {
            continue;
        }
        const QPoint at(static_cast<int>(std::lround(each.place.x() * scale)),
                        static_cast<int>(std::lround(each.place.y() * scale)));
        each.button->setGeometry(QRect(at, each.place.size()));
    }
}

bool CShotDialog1::onCommand(int id, bool run) {
    // A command the course on does not allow reaches no handler here, and
    // no other target has one: its entries, buttons and keys are disabled.
    // With the wind drill on, neither does the Wind dialog, which would show
    // the wind to be read from the flag.
    if (id == ID_SCOPE_WIND && m_session.windDrillOn()) {
        return false;
    }
    return m_course->allowedNow(id) && dispatchCommand<CShotDialog1>(*this, kMessageMap, id, run);
}

bool CShotDialog1::showingCourseShot() const {
    return m_course->phase() == CourseRunner::Phase::Shown;
}

void CShotDialog1::updateButtons() {
    for (auto* button : findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly)) {
        button->setEnabled(!showingCourseShot());
    }
}

void CShotDialog1::createButtons() {
    m_buttons = {{
        {addButton(IDC_LEFT, tr("Left"), 100, 178, 28, 13), {}},
        {addButton(IDC_RIGHT, tr("Right"), 137, 178, 27, 13), {}},
        {addButton(IDC_DOWN, tr("Down"), 227, 90, 28, 12), {}},
        {addButton(IDC_UP, tr("Up"), 227, 73, 28, 12), {}},
    }};
    for (ButtonPlace& each : m_buttons) {
        each.place = each.button->geometry();
    }
}

QPushButton* CShotDialog1::addButton(int id, const QString& caption, int x, int y, int width,
                                     int height) {
    auto* button = new FormButton(caption, this);
    button->setObjectName(nameOf(id));
    button->setGeometry(platform::dialogRect(x, y, width, height));
    button->setFocusPolicy(Qt::StrongFocus);
    button->setAutoDefault(false);
    // A click is the button's command, carried out by the message map's
    // handler for its id.
    connect(button, &QPushButton::clicked, this, [this, id] { onCommand(id, true); });
    return button;
}

// ---------------------------------------------------------------------------
// Painting

void CShotDialog1::OnDraw() {
    DrawReticle(m_state, m_clientImage, *m_reticle);
    drawScene();
}

void CShotDialog1::OnUpdate() {}

void CShotDialog1::redrawClientArea() {
    m_clientImage.fill(palette().color(backgroundRole()));
    OnDraw();
    // A course's shot stays on show until Next Problem, whatever made the
    // window draw itself anew.
    if (m_shownImpact && showingCourseShot()) {
        DrawImpact(m_state, m_clientImage, m_shownImpact->x, m_shownImpact->y);
        present();
    }
}

void CShotDialog1::drawScene() {
    DrawScene(m_state, m_clientImage, static_cast<double>(m_state.m_nTargetX),
              static_cast<double>(m_state.m_nTargetY), m_reticle.get());
    present();
    emit sceneDrawn();
}

void CShotDialog1::present() { update(); }

void CShotDialog1::fitClientImage(QSize viewPixels) {
    // The image is the window's size in view pixels rounded up to whole
    // blocks: a window laid out at start-up, or dragged, takes a new image
    // (fresh memory, faulted in page by page as it is first filled) only
    // when it passes a block's edge, not at every size it passes through.
    // Only the window's part of the image is ever shown.
    constexpr int kBlock = 64;
    const QSize wanted = viewPixels.expandedTo(scopeAreaSize());
    const auto blocks = [](int pixels) { return (pixels + kBlock - 1) / kBlock * kBlock; };
    const QSize fitted(blocks(wanted.width()), blocks(wanted.height()));
    if (m_clientImage.size() == fitted) {
        return;
    }
    QImage grown(fitted, QImage::Format_RGB32);
    grown.fill(palette().color(QPalette::Window));
    if (!m_clientImage.isNull()) {
        QPainter painter(&grown);
        painter.drawImage(0, 0, m_clientImage);
    }
    m_clientImage = std::move(grown);
}

bool CShotDialog1::event(QEvent* event) {
    // A modal run over the application blocked this window; now that it has
    // closed, the window system would have the uncovered view repainted.
    if (event->type() == QEvent::WindowUnblocked && isVisible()) {
        redrawClientArea();
    }
    // On a screen of another scale the factors and the least size are
    // others.
    bool screenChanged = event->type() == QEvent::ScreenChangeInternal;
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    screenChanged = screenChanged || event->type() == QEvent::DevicePixelRatioChange;
#endif
    if (screenChanged && devicePixelRatioF() != m_ratio) {
        fitPresentation();
        if (isVisible()) {
            redrawClientArea();
        }
    }
    return QWidget::event(event);
}

void CShotDialog1::paintEvent(QPaintEvent* event) {
    // Only present the image, each view pixel a block of m_factor device
    // pixels, copied without smoothing so that every block is whole.
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QRect area = event->rect();
    if (m_factor == 1 && m_ratio == 1.0) {
        painter.drawImage(area, m_clientImage, area);
        return;
    }
    // The whole view pixels the exposed area shows; the painter's clip keeps
    // the blocks to the area.
    const double scale = m_factor / m_ratio;
    const auto first = [scale](int layout) {
        return static_cast<int>(std::floor(layout / scale + kEdgeSlack));
    };
    const auto last = [scale](int layout) {
        return static_cast<int>(std::ceil((layout + 1) / scale - kEdgeSlack)) - 1;
    };
    const QRect source = QRect(QPoint(first(area.left()), first(area.top())),
                               QPoint(last(area.right()), last(area.bottom()))) &
                         m_clientImage.rect();
    painter.scale(scale, scale);
    painter.drawImage(source.topLeft(), m_clientImage, source);
}

void CShotDialog1::resizeEvent(QResizeEvent* event) {
    fitPresentation();
    if (isVisible()) {
        redrawClientArea();
    }
    QWidget::resizeEvent(event);
}

void CShotDialog1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    redrawClientArea();
}

// ---------------------------------------------------------------------------
// Aiming

void CShotDialog1::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const QPoint point = viewPixelAt(event->position());
        if (!showingCourseShot()) {
            OnLButtonDown(point.x(), point.y());
        }
    }
    QWidget::mousePressEvent(event);
}

void CShotDialog1::OnLButtonDown(int x, int y) {
    // Whether the point lies in the scope circle is the clip region's answer.
    platform::Surface dc(m_clientImage);
    const platform::EllipticRegion circle(m_state.m_nCenterX - CSimulatorState::kScopeRadius,
                                          m_state.m_nCenterY - CSimulatorState::kScopeRadius,
                                          m_state.m_nCenterX + CSimulatorState::kScopeRadius,
                                          m_state.m_nCenterY + CSimulatorState::kScopeRadius);
    dc.SelectClipRgn(&circle);
    const bool inside = dc.PtVisible(x, y);
    dc.SelectClipRgn(nullptr);
    dc.release();
    if (inside) {
        m_state.RecentreOn(x, y);
        drawScene();
    }
}

void CShotDialog1::OnLeft() {
    m_state.NudgeLeft();
    drawScene();
}

void CShotDialog1::OnRight() {
    m_state.NudgeRight();
    drawScene();
}

void CShotDialog1::OnDown() {
    m_state.NudgeDown();
    drawScene();
}

void CShotDialog1::OnUp() {
    m_state.NudgeUp();
    drawScene();
}

void CShotDialog1::nudgeTen(void (CSimulatorState::*nudge)()) {
    // Each press draws the scene anew over the last, so ten presses show
    // what one scene at the tenth anchor shows.
    for (int press = 0; press < 10; ++press) {
        (m_state.*nudge)();
    }
    drawScene();
}

void CShotDialog1::onTrainingLeftTen() { nudgeTen(&CSimulatorState::NudgeLeft); }
void CShotDialog1::onTrainingRightTen() { nudgeTen(&CSimulatorState::NudgeRight); }
void CShotDialog1::onTrainingUpTen() { nudgeTen(&CSimulatorState::NudgeUp); }
void CShotDialog1::onTrainingDownTen() { nudgeTen(&CSimulatorState::NudgeDown); }

// ---------------------------------------------------------------------------
// Fire menu

void CShotDialog1::OnFireNewSituation() {
    if (m_course->isRunning()) {
        return;  // the course sets the situations
    }
    if (m_randomSource != nullptr) {
        m_state.GenerateSituation(*m_randomSource);
    } else {
        m_state.GenerateSituation();
    }
    drawScene();
    // The last shot's report and the estimate belonged to the old target.
    m_session.newSituation();
    m_shotPicture.reset();
    emit stateChanged();
    emit reportChanged();
}

void CShotDialog1::OnFireShot() {
    if (showingCourseShot()) {
        return;  // one shot per problem
    }
    // With the ranging drill on, the shot waits for the shooter's estimate,
    // and with the wind drill on for the call of the wind.
    if (m_session.estimateWanted()) {
        emit estimateWanted();
        return;
    }
    if (m_session.windCallWanted()) {
        emit windCallWanted();
        return;
    }
    // The solution logs the shot before it returns; the impact view then
    // shows where it went, red on the figure and black beside it.
    const Point impact = m_state.ComputeImpact(m_state.m_dRange);
    const bool hit = DrawImpact(m_state, m_clientImage, impact.x, impact.y);
    present();
    keepShotPicture(impact, hit);
    const bool hostageHit = hit && onTheHostage(impact);

    // The coach's report on it: computed first, kept in the history, then
    // shown.
    const training::ShotReport& report =
        m_session.addShot(training::firedShotOf(m_state, hit, hostageHit));
    const std::optional<int> estimate =
        report.estimate ? std::optional<int>(report.estimate->estimate) : std::nullopt;
    std::optional<courses::WindCallResult> windCall;
    if (const auto& call = report.windCall) {
        windCall = courses::WindCallResult{call->call.speed, call->call.clock, call->error(),
                                           call->valueRight()};
    }
    emit shotReported();
    // A course's problem ends with its shot, which stays on show; the shot is
    // in the history by now, so the problem's record can name it.
    if (m_course->phase() == CourseRunner::Phase::Aiming) {
        m_shownImpact = impact;
        m_course->recordShot(hit, impact, estimate, hostageHit, windCall);
    }
    emit reportChanged();
}

void CShotDialog1::keepShotPicture(Point impact, bool hit) {
    const display::ImpactGeometry geometry =
        display::impactGeometry(impact, Point{m_state.m_nTargetX, m_state.m_nTargetY},
                                m_state.m_dScale, Point{m_state.m_nCenterX, m_state.m_nCenterY});
    m_shotPicture = ShotPicture{m_clientImage.copy(kImpactField), kImpactField.topLeft(),
                                QPoint(geometry.point.x, geometry.point.y),
                                QPoint(geometry.aim.x, geometry.aim.y), hit};
}

bool CShotDialog1::onTheHostage(Point impact) const {
    // The hostage's mask, read at the picture pixel the impact view showed
    // under the impact: the same stretch of the same picture at the same
    // scale, so the mask's pixel is the one whose colour made the hit.
    const display::PictureMask* hostage =
        display::pictureMask(m_state.m_bmpTarget, display::MaskKind::Hostage);
    return hostage != nullptr &&
           display::maskedAtImpact(*hostage, impact, {m_state.m_nTargetX, m_state.m_nTargetY},
                                   m_state.m_dScale, {m_state.m_nCenterX, m_state.m_nCenterY});
}

void CShotDialog1::OnFireGroup() {
    display::drawShotGroup(m_state, m_clientImage);
    present();
    // The figures are the latest situation's: shots of other ranges and
    // winds say nothing of the clicks that centre this one.
    m_session.setGroup(
        training::situationGroupOf(training::loggedShots(m_state), m_session.situations()));
    emit reportChanged();
}

// ---------------------------------------------------------------------------
// Training menu

void CShotDialog1::onTrainingDrill() {
    m_session.setDrillOn(!m_session.drillOn());
    emit reportChanged();
}

void CShotDialog1::setEstimateText(const QString& text) {
    m_session.setEstimateText(text.toStdString());
}

void CShotDialog1::onTrainingWindDrill() {
    m_session.setWindDrillOn(!m_session.windDrillOn());
    emit windDrillChanged();
    emit reportChanged();
}

void CShotDialog1::setWindCallText(const QString& text) {
    m_session.setWindCallText(text.toStdString());
}

// ---------------------------------------------------------------------------
// Courses of fire

void CShotDialog1::onTrainingStartCourse() { openStartCourse(false); }

void CShotDialog1::openStartCourse(bool newCourse) {
    if (m_course->isRunning()) {
        return;
    }
    StartCourseDialog dialog(window());
    if (newCourse) {
        dialog.chooseNewCourse();
    }
    if (platform::runModal(dialog) == platform::kIdOk && dialog.chosen()) {
        startCourse(*dialog.chosen());
    }
}

bool CShotDialog1::startCourse(CourseSource source) { return m_course->start(std::move(source)); }

void CShotDialog1::setCourseClock(std::function<std::chrono::steady_clock::time_point()> clock) {
    m_course->setClock(std::move(clock));
}

void CShotDialog1::putProblemOn(const courses::Problem& problem) {
    // As New Situation sets a situation: the range, the wind and the picture,
    // then the scene; the report and the estimate of the last go with it.
    m_shownImpact.reset();
    courses::applyProblem(problem, m_state);
    drawScene();
    m_session.newSituation();
    m_shotPicture.reset();
    emit stateChanged();
    emit reportChanged();
}

void CShotDialog1::onTrainingNextProblem() {
    if (showingCourseShot()) {
        m_course->nextProblem();
    }
}

bool CShotDialog1::confirmStopCourse() {
    if (!m_course->isRunning()) {
        return true;
    }
    const QString name = QString::fromStdString(m_course->run()->course().name);
    QMessageBox ask(QMessageBox::Question, tr("Stop Course"),
                    tr("Stop the course \"%1\"? The problems ended so far go on its score "
                       "sheet.")
                        .arg(name),
                    QMessageBox::Yes | QMessageBox::No, window());
    ask.setObjectName(QStringLiteral("StopCourse"));
    ask.setDefaultButton(QMessageBox::No);
    // A message box ends its run with the button's own code, not OK's: the
    // button clicked says.
    platform::runModal(ask);
    return ask.clickedButton() == ask.button(QMessageBox::Yes);
}

void CShotDialog1::onTrainingStopCourse() {
    if (m_course->isRunning() && confirmStopCourse()) {
        m_course->stop();
    }
}

void CShotDialog1::endCourse() {
    // The last shot's impact view goes, as Next Problem has asked for what
    // comes after it; the simulator is its own again.
    if (m_shownImpact) {
        m_shownImpact.reset();
        drawScene();
    }
}

void CShotDialog1::onTrainingRangeCard() { emit rangeCardWanted(); }

// ---------------------------------------------------------------------------
// The turrets from the keyboard

namespace {

// "Up 3 clicks", "Left 1 click", "0 clicks".
QString clicksWords(int clicks, const char* more, const char* fewer) {
    if (clicks == 0) {
        return CShotDialog1::tr("0 clicks");
    }
    const int count = std::abs(clicks);
    return QStringLiteral("%1 %2 %3")
        .arg(QLatin1String(clicks > 0 ? more : fewer))
        .arg(count)
        .arg(count == 1 ? CShotDialog1::tr("click") : CShotDialog1::tr("clicks"));
}

// What a turn set, or why it stopped short: "Elevation: Up 3 clicks";
// "Elevation: Up 500 clicks, as far as Adjust Scope goes (5 of 10 turned)".
QString turnWords(const QString& what, const QString& value, const TurretTurn& turn, int asked,
                  const QString& bound) {
    QString words = what + QStringLiteral(": ") + value;
    if (turn.turned == 0) {
        return words + CShotDialog1::tr(" already, %1: the key changes nothing.").arg(bound);
    }
    if (turn.turned < std::abs(asked)) {
        words += CShotDialog1::tr(", %1 (%2 of %3 turned)")
                     .arg(bound)
                     .arg(turn.turned)
                     .arg(std::abs(asked));
    }
    return words;
}

}  // namespace

void CShotDialog1::turnElevation(int clicks) {
    const TurretTurn turn = ::turnElevation(m_state.m_nElevation, clicks);
    const QString value = clicksWords(turn.value, "Up", "Down");
    emit messageWanted(
        turnWords(tr("Elevation"), value, turn, clicks, tr("as far as Adjust Scope goes")));
    if (turn.turned != 0) {
        m_state.m_nElevation = turn.value;
        emit stateChanged();
    }
}

void CShotDialog1::turnWindage(int clicks) {
    const TurretTurn turn = ::turnWindage(m_state.m_nWindage, clicks);
    const QString value = clicksWords(turn.value, "Right", "Left");
    emit messageWanted(
        turnWords(tr("Windage"), value, turn, clicks, tr("as far as Adjust Scope goes")));
    if (turn.turned != 0) {
        m_state.m_nWindage = turn.value;
        emit stateChanged();
    }
}

void CShotDialog1::turnZero(int steps) {
    const TurretTurn turn = ::turnZero(m_state.m_nZeroRange, steps);
    emit messageWanted(turnWords(
        tr("Zero"), tr("%1 m").arg(turn.value), turn, steps,
        steps > 0 ? tr("the farthest Set BDC offers") : tr("the nearest Set BDC offers")));
    if (turn.turned != 0) {
        m_state.m_nZeroRange = turn.value;
        emit stateChanged();
    }
}

void CShotDialog1::onTrainingElevationUp() { turnElevation(1); }
void CShotDialog1::onTrainingElevationDown() { turnElevation(-1); }
void CShotDialog1::onTrainingWindageLeft() { turnWindage(-1); }
void CShotDialog1::onTrainingWindageRight() { turnWindage(1); }
void CShotDialog1::onTrainingElevationUpTen() { turnElevation(10); }
void CShotDialog1::onTrainingElevationDownTen() { turnElevation(-10); }
void CShotDialog1::onTrainingWindageLeftTen() { turnWindage(-10); }
void CShotDialog1::onTrainingWindageRightTen() { turnWindage(10); }
void CShotDialog1::onTrainingZeroFarther() { turnZero(1); }
void CShotDialog1::onTrainingZeroNearer() { turnZero(-1); }

// ---------------------------------------------------------------------------
// Help and Scope menus

void CShotDialog1::OnAppAbout() {
    CAboutDialog dialog;
    dialog.DoModal();
}

// The settings dialogs below each live for one modal run and are all used
// one way: the state is copied into the dialog's members before the run and
// read back from them only when it ends with OK. None of them draws; the view
// draws the scene anew once the run has closed, and the new setting counts
// from the next shot.

void CShotDialog1::OnAdjustScope() {
    CAdjustScopeDialog dialog;
    const ScopeFields opening = splitScope(m_state.m_nElevation, m_state.m_nWindage);
    dialog.m_nUp = opening.up;
    dialog.m_nDown = opening.down;
    dialog.m_nLeft = opening.left;
    dialog.m_nRight = opening.right;
    if (dialog.DoModal() == platform::kIdOk) {
        // Up wins over Down and Right over Left if both of a pair were left set.
        const ScopeFields chosen{dialog.m_nUp, dialog.m_nDown, dialog.m_nLeft, dialog.m_nRight};
        m_state.m_nElevation = elevationOf(chosen);
        m_state.m_nWindage = windageOf(chosen);
        emit stateChanged();
    }
}

// The menu's "Adjust Scope" does what the toolbar button does.
void CShotDialog1::OnScopeAdjust() { OnAdjustScope(); }

void CShotDialog1::OnScopeZero() {
    // The dialog is not told the current zero and opens with no button
    // marked; OK before any choice leaves m_nBdcRange empty, and the zero
    // stays as it is.
    CSetBdcDialog dialog;
    if (dialog.DoModal() == platform::kIdOk && dialog.m_nBdcRange) {
        m_state.m_nZeroRange = *dialog.m_nBdcRange;
        emit stateChanged();
    }
}

void CShotDialog1::OnScopeWind() {
    // The state's wind is always whole, so the dialog's integers (truncated
    // toward zero) carry it without loss.
    CWindDialog dialog;
    dialog.m_nWindSpeed = static_cast<int>(m_state.m_dWindSpeed);
    dialog.m_nWindDir = static_cast<int>(m_state.m_dWindDir);
    // During a course the wind is the problem's: it is read as always, and
    // what is typed over it is not taken. (With the wind drill on the
    // command reaches no handler: the wind is the flag's to tell.)
    if (dialog.DoModal() == platform::kIdOk && !m_course->isRunning()) {
        m_state.m_dWindSpeed = static_cast<double>(dialog.m_nWindSpeed);
        m_state.m_dWindDir = static_cast<double>(dialog.m_nWindDir);
        emit stateChanged();
    }
}

void CShotDialog1::OnScopeRange() {
    if (m_course->isRunning()) {
        return;  // the range is the problem
    }
    // Only shows the true range in whole metres; however it closes, nothing
    // changes.
    CActualRangeDialog dialog;
    dialog.m_nRange = static_cast<int>(m_state.m_dRange);
    dialog.DoModal();
}
