/*
 * Shows the current flight as a track in a box that the keys turn, tilt and zoom. The view owns
 * the scene and gives its pointer to track and solid, so a change to the scene reaches both at the
 * next paint. Loading a flight scales the heights, fits the box, resets the angles and then picks
 * a magnification at which the track fits the window.
 */
#include "evaluation/igc3dview.h"

#include "base/userinteraction.h"
#include "evaluation/igc3dscene.h"
#include "evaluation/igc3dsolid.h"
#include "evaluation/igc3dtrack.h"
#include "mapdata/mapcontents.h"

#include <QKeyEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

Igc3DView::Igc3DView(QWidget *parent)
  : QWidget(parent), track(nullptr), scene(std::make_unique<Igc3DScene>())
{
  setObjectName(QStringLiteral("Igc3DView"));
  setFocusPolicy(Qt::StrongFocus);
  QPalette p = palette();
  p.setBrush(QPalette::Window, Qt::white);
  setPalette(p);
  // paintEvent does not clear the background itself and relies on this white fill.
  setAutoFillBackground(true);
  cube = std::make_unique<Igc3DSolid>(scene.get(), 0);
  track = std::make_unique<Igc3DTrack>(scene.get());
  scene->height = float(height());
  scene->width = float(width());
  slotShowFlight();
}

Igc3DView::~Igc3DView() = default;

QString Igc3DView::helpTitle()
{
  return tr("Help for IGC 3D view");
}

QString Igc3DView::keyHelp()
{
  // PRE keeps the line breaks and columns of the key list.
  return QStringLiteral("<PRE>") +
         tr("Basic key functions:\n\nLeft/Right: rotate\nUp/Down:    tilt\n+/-:        zoom\nS:          "
            "toggle shadow\nB:          toggle back\nF:          toggle front\n") +
         QStringLiteral("</PRE>");
}

QString Igc3DView::helpText()
{
  return QStringLiteral("<HTML><DIV align=\"center\">") + helpTitle() + QStringLiteral("</DIV>") + keyHelp() +
         QStringLiteral("</HTML>");
}

void Igc3DView::slotShowFlight()
{
  BaseFlightElement *element = globalMapContents != nullptr ? globalMapContents->getFlight() : nullptr;
  // Anything but a flight leaves the current picture as it is.
  if (element == nullptr || element->getTypeID() != int(MapElementType::Flight))
    return;
  track->readFlight(element);
  track->convertToKm();
  setAltitudeFactor(scene->altitudeFactor);
  scene->showTrack = 1;
  scene->showShadow = 1;
  resetView();
  repaint();
}

void Igc3DView::slotRedraw()
{
  update();
}

void Igc3DView::setAltitudeFactor(int factor)
{
  scene->altitudeFactor = factor;
  if (track->isLoaded()) {
    track->applyAltitudeFactor();
    cube->fitToBox();
  }
  repaint();
}

void Igc3DView::resetView()
{
  if (track->isLoaded()) {
    track->calcBoundingBox();
    track->centreInBox();
    track->calcBoundingBox();
    cube->fitToBox();
    repaint();
  }
  // Needs the final box, since the eye distance comes from it; the fit in turn needs the angles
  // and shifts set here.
  scene->resetView();
  fitTrack();
}

void Igc3DView::fitTrack()
{
  // Remembered so that resizeEvent fits again, until a key turns or zooms the view.
  asReset = track->isLoaded();
  if (!asReset || scene->width <= 0.0f || scene->height <= 0.0f)
    return;
  scene->magnification = Igc3DScene::resetMagnification;
  constexpr float margin = 10.0f;
  // The projection's centre; the offsets from it grow with the magnification.
  const float centreX = scene->width / 2.0f;
  // This centre lies 40 pixels below the middle: at height 650 it is 365, which leaves 355 pixels
  // above and 275 below inside the margin.
  const float centreY = (scene->height + 80.0f) / 2.0f;
  auto room = [](float space) { return std::max(space, 1.0f); };
  const float left = room(centreX - margin);
  const float right = room(scene->width - margin - centreX);
  const float top = room(centreY - margin);
  const float bottom = room(scene->height - margin - centreY);
  // Starting at 1, the fit can only shrink: a point 480 pixels right of the centre with room for
  // 240 halves magnification 25 to 12.5.
  float factor = 1.0f;
  auto fit = [&](float x, float y, float z) {
    const Igc3DScene::Projected p = scene->project(x, y, z);
    const float dx = p.screenX - centreX;
    const float dy = p.screenY - centreY;
    if (dx > 0.0f)
      factor = std::min(factor, right / dx);
    else if (dx < 0.0f)
      factor = std::min(factor, left / -dx);
    if (dy > 0.0f)
      factor = std::min(factor, bottom / dy);
    else if (dy < 0.0f)
      factor = std::min(factor, top / -dy);
  };
  // Points and their shadows count for the fit, the corners of the box do not.
  for (const Igc3DTrack::Point &point : track->trackPoints()) {
    fit(point.x, point.y, point.z);
    fit(point.x, point.y, point.shadowZ);
  }
  // An infinite offset brings the factor to 0; the reset magnification then stays.
  if (std::isfinite(factor) && factor > 0.0f)
    scene->magnification *= factor;
}

void Igc3DView::resizeEvent(QResizeEvent *event)
{
  QWidget::resizeEvent(event);
  scene->height = float(height());
  scene->width = float(width());
  if (asReset)
    fitTrack();
}

void Igc3DView::paintEvent(QPaintEvent *)
{
  QPainter painter(this);
  // The test of the bottom face below reads these results, even when no face is drawn.
  cube->project();
  const bool loaded = track->isLoaded();
  if (loaded) {
    // Both keep their projection while the view does not change.
    if (scene->showTrack)
      track->project();
    if (scene->showShadow)
      track->projectShadow();
  }
  if (scene->showBackFaces)
    cube->drawBackFaces(&painter);
  if (loaded) {
    // Farther parts go first so that nearer ones cover them: when the bottom turns to the eye, the
    // view is from below and the shadow lies in front of the track.
    if (cube->isFrontFace(Igc3DSolid::bottomFace)) {
      if (scene->showTrack) {
        track->drawTrack(&painter);
        track->drawMarker(&painter);
      }
      if (scene->showShadow)
        track->drawShadow(&painter);
    } else {
      if (scene->showShadow)
        track->drawShadow(&painter);
      if (scene->showTrack) {
        track->drawTrack(&painter);
        track->drawMarker(&painter);
      }
    }
  }
  if (scene->showFrontFaces)
    cube->drawFrontFaces(&painter);
}

void Igc3DView::showKeyHelp()
{
  UserInteraction::information(UserInteraction::parentWindow(), helpTitle(), keyHelp());
}

void Igc3DView::keyPressEvent(QKeyEvent *event)
{
  Igc3DScene &s = *scene;
  const int key = event->key();
  if (key == Qt::Key_Plus || key == Qt::Key_Minus || key == Qt::Key_Up || key == Qt::Key_Down ||
      key == Qt::Key_Left || key == Qt::Key_Right)
    asReset = false;
  switch (key) {
  case Qt::Key_Plus:
    // Truncating returns a fitted value to whole numbers: 12.5 becomes 14 with plus and 10 with
    // minus.
    s.magnification = std::trunc(s.magnification) + 2.0f;
    break;
  case Qt::Key_Minus:
    s.magnification = std::trunc(s.magnification) - 2.0f;
    break;
  case Qt::Key_Up:
    // The angles may pass 360 or drop below 0, as project uses only their sines and cosines.
    s.alpha = std::trunc(s.alpha) + 5.0f;
    break;
  case Qt::Key_Down:
    s.alpha = std::trunc(s.alpha) - 5.0f;
    break;
  case Qt::Key_Left:
    s.gamma = std::trunc(s.gamma) + 5.0f;
    break;
  case Qt::Key_Right:
    s.gamma = std::trunc(s.gamma) - 5.0f;
    break;
  case Qt::Key_B:
    s.showBackFaces = s.showBackFaces ? 0 : 1;
    break;
  case Qt::Key_F:
    s.showFrontFaces = s.showFrontFaces ? 0 : 1;
    break;
  case Qt::Key_S:
    s.showShadow = s.showShadow ? 0 : 1;
    break;
  case Qt::Key_R:
    // With a track loaded, this also turns the fit on resizing back on.
    resetView();
    break;
  case Qt::Key_F1:
    showKeyHelp();
    break;
  default:
    break;
  }
  repaint();
}

void Igc3DView::mousePressEvent(QMouseEvent *)
{
  showKeyHelp();
}
