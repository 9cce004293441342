// Build-time tool: renders the hand-written SVG pictures into the PNG and XPM
// files that are compiled into the program.
//
//   iconrender <manifest> <svg folder> <output folder> [--sheet <png> [--zoom N]]
//
// Each manifest line is
//
//   <resource name> <svg file> <width>x<height> [frames=N] [step=D] [rotate=D] [mono]
//
// The resource name is the path below the resource root (":/" + name); its
// suffix (".png" or ".xpm") selects the file format. width x height is the
// size of one frame. With frames=N the picture is a horizontal strip of N
// frames, frame k showing the drawing turned clockwise by rotate + k * step
// degrees about its centre. "mono" writes a one-bit picture (black where the
// drawing covers, white elsewhere), for masks.
//
// Every error (unreadable manifest, missing or invalid SVG, a frame that
// renders empty, a file that cannot be written) ends the tool with exit
// code 1, so that a missing picture breaks the build.
//
// With --sheet the tool also writes a contact sheet of every picture on three
// backgrounds, for looking at the drawings; it is not part of the build.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QList>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QSvgRenderer>
#include <QTextStream>

#include <cstdio>
#include <memory>

namespace {

struct Entry
{
  QString name;
  QString svg;
  int width = 0;
  int height = 0;
  int frames = 1;
  double step = 0.0;
  double rotate = 0.0;
  bool mono = false;
  int line = 0;
};

void fail(const QString &text)
{
  std::fprintf(stderr, "iconrender: %s\n", text.toLocal8Bit().constData());
}

bool parseNumber(const QString &text, double &value)
{
  bool ok = false;
  value = text.toDouble(&ok); // QString::toDouble always uses the C locale.
  return ok;
}

bool readManifest(const QString &path, QList<Entry> &entries)
{
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
    fail(QStringLiteral("cannot open manifest %1: %2").arg(path, file.errorString()));
    return false;
  }
  QTextStream in(&file);
  QSet<QString> names;
  int lineNo = 0;
  bool ok = true;
  while (!in.atEnd()) {
    const QString line = in.readLine();
    ++lineNo;
    const QString text = line.section(QLatin1Char('#'), 0, 0).trimmed();
    if (text.isEmpty())
      continue;
    const QStringList fields = text.split(QRegularExpression(QStringLiteral("\\s+")));
    const QString where = QStringLiteral("%1:%2: ").arg(path).arg(lineNo);
    if (fields.size() < 3) {
      fail(where + QStringLiteral("expected <name> <svg> <width>x<height>"));
      ok = false;
      continue;
    }
    Entry e;
    e.line = lineNo;
    e.name = fields[0];
    e.svg = fields[1];
    const QStringList size = fields[2].split(QLatin1Char('x'));
    bool wOk = false;
    bool hOk = false;
    if (size.size() == 2) {
      e.width = size[0].toInt(&wOk);
      e.height = size[1].toInt(&hOk);
    }
    if (!wOk || !hOk || e.width <= 0 || e.height <= 0 || e.width > 4096 || e.height > 4096) {
      fail(where + QStringLiteral("bad size '%1'").arg(fields[2]));
      ok = false;
      continue;
    }
    bool optionsOk = true;
    for (qsizetype i = 3; i < fields.size(); ++i) {
      const QString &opt = fields[i];
      double value = 0.0;
      if (opt == QLatin1String("mono")) {
        e.mono = true;
      } else if (opt.startsWith(QLatin1String("frames=")) && parseNumber(opt.mid(7), value)
                 && value >= 1 && value <= 360 && value == int(value)) {
        e.frames = int(value);
      } else if (opt.startsWith(QLatin1String("step=")) && parseNumber(opt.mid(5), value)) {
        e.step = value;
      } else if (opt.startsWith(QLatin1String("rotate=")) && parseNumber(opt.mid(7), value)) {
        e.rotate = value;
      } else {
        fail(where + QStringLiteral("unknown option '%1'").arg(opt));
        optionsOk = false;
      }
    }
    const QString suffix = QFileInfo(e.name).suffix().toLower();
    if (suffix != QLatin1String("png") && suffix != QLatin1String("xpm")) {
      fail(where + QStringLiteral("'%1' is neither .png nor .xpm").arg(e.name));
      optionsOk = false;
    }
    if (e.mono && suffix != QLatin1String("png")) {
      fail(where + QStringLiteral("mono pictures must be .png"));
      optionsOk = false;
    }
    if (names.contains(e.name)) {
      fail(where + QStringLiteral("'%1' is listed twice").arg(e.name));
      optionsOk = false;
    }
    names.insert(e.name);
    if (!optionsOk) {
      ok = false;
      continue;
    }
    entries.append(e);
  }
  if (entries.isEmpty() && ok) {
    fail(QStringLiteral("manifest %1 lists no picture").arg(path));
    ok = false;
  }
  return ok;
}

bool hasInk(const QImage &image)
{
  for (int y = 0; y < image.height(); ++y) {
    const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(row[x]) != 0)
        return true;
  }
  return false;
}

// XPM knows only fully transparent or opaque pixels: cut the alpha channel at
// one half and store the colours unpremultiplied.
QImage toTwoLevelAlpha(const QImage &image)
{
  QImage out = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < out.height(); ++y) {
    auto *row = reinterpret_cast<QRgb *>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) {
      const QRgb p = row[x];
      row[x] = qAlpha(p) < 128 ? qRgba(0, 0, 0, 0) : qRgba(qRed(p), qGreen(p), qBlue(p), 255);
    }
  }
  return out;
}

// Black where the drawing covers at least half a pixel, white elsewhere.
QImage toMono(const QImage &image)
{
  QImage flat(image.size(), QImage::Format_RGB32);
  flat.fill(Qt::white);
  for (int y = 0; y < image.height(); ++y) {
    const auto *src = reinterpret_cast<const QRgb *>(image.constScanLine(y));
    auto *dst = reinterpret_cast<QRgb *>(flat.scanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(src[x]) >= 128)
        dst[x] = qRgb(0, 0, 0);
  }
  return flat.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither | Qt::AvoidDither);
}

bool render(const Entry &e, const QString &svgDir, QImage &result)
{
  const QString where = QStringLiteral("manifest line %1 (%2): ").arg(e.line).arg(e.name);
  const QString svgPath = svgDir + QLatin1Char('/') + e.svg;
  if (!QFileInfo::exists(svgPath)) {
    fail(where + QStringLiteral("missing SVG %1").arg(svgPath));
    return false;
  }
  QSvgRenderer renderer(svgPath);
  if (!renderer.isValid()) {
    fail(where + QStringLiteral("invalid SVG %1").arg(svgPath));
    return false;
  }
  QImage strip(e.width * e.frames, e.height, QImage::Format_ARGB32_Premultiplied);
  strip.fill(Qt::transparent);
  for (int k = 0; k < e.frames; ++k) {
    QImage frame(e.width, e.height, QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::transparent);
    {
      QPainter p(&frame);
      p.setRenderHint(QPainter::Antialiasing);
      p.setRenderHint(QPainter::SmoothPixmapTransform);
      const double angle = e.rotate + k * e.step;
      if (angle != 0.0) {
        // Screen y points down, so a positive angle turns clockwise.
        p.translate(e.width / 2.0, e.height / 2.0);
        p.rotate(angle);
        p.translate(-e.width / 2.0, -e.height / 2.0);
      }
      renderer.render(&p, QRectF(0, 0, e.width, e.height));
    }
    if (!hasInk(frame)) {
      fail(where + QStringLiteral("frame %1 renders empty").arg(k));
      return false;
    }
    QPainter p(&strip);
    p.drawImage(k * e.width, 0, frame);
  }
  result = strip;
  return true;
}

bool write(const Entry &e, const QImage &image, const QString &outDir, QImage &written)
{
  const QString path = outDir + QLatin1Char('/') + e.name;
  if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
    fail(QStringLiteral("cannot create the folder of %1").arg(path));
    return false;
  }
  const QByteArray format = QFileInfo(e.name).suffix().toLower().toLatin1();
  QImage out;
  if (e.mono)
    out = toMono(image);
  else if (format == "xpm")
    out = toTwoLevelAlpha(image);
  else
    out = image.convertToFormat(QImage::Format_ARGB32);
  QImageWriter writer(path, format);
  if (!writer.write(out)) {
    fail(QStringLiteral("cannot write %1: %2").arg(path, writer.errorString()));
    return false;
  }
  written = out;
  return true;
}

// The pictures in rows of cells: the name above the picture (twice enlarged
// when small) on white, on a terrain colour and on grey.
bool writeSheet(const QList<Entry> &entries, const QList<QImage> &images, const QString &path, int scale)
{
  const QList<QColor> backgrounds = {Qt::white, QColor(208, 234, 151), QColor(110, 110, 110)};
  const int maxWidth = 1500;
  const int gap = 10;
  const int labelHeight = 14;
  struct Cell
  {
    QRect rect;
    int zoom;
  };
  QList<Cell> cells;
  int x = gap;
  int y = gap;
  int rowHeight = 0;
  int sheetWidth = 0;
  for (const QImage &img : images) {
    const int zoom = (img.height() <= 24 ? 2 : 1) * scale;
    const QSize pic = img.size() * zoom;
    const int w = qMax(int(backgrounds.size()) * (pic.width() + 4), 150);
    const int h = labelHeight + pic.height();
    if (x + w > maxWidth && x > gap) {
      x = gap;
      y += rowHeight + gap;
      rowHeight = 0;
    }
    cells.append({QRect(x, y, w, h), zoom});
    x += w + gap;
    rowHeight = qMax(rowHeight, h);
    sheetWidth = qMax(sheetWidth, x);
  }
  QImage sheet(sheetWidth, y + rowHeight + gap, QImage::Format_RGB32);
  sheet.fill(QColor(235, 235, 235));
  QPainter p(&sheet);
  QFont font = p.font();
  font.setPixelSize(10);
  p.setFont(font);
  for (qsizetype i = 0; i < images.size(); ++i) {
    const QImage &img = images[i];
    const Cell &cell = cells[i];
    p.setPen(Qt::black);
    p.drawText(QRect(cell.rect.topLeft(), QSize(cell.rect.width(), labelHeight)), Qt::AlignLeft | Qt::AlignTop,
               QStringLiteral("%1 %2x%3").arg(entries[i].name.section(QLatin1Char('/'), -1)).arg(img.width()).arg(img.height()));
    const QSize size = img.size() * cell.zoom;
    int px = cell.rect.left();
    for (const QColor &bg : backgrounds) {
      const QRect target(QPoint(px, cell.rect.top() + labelHeight), size);
      p.fillRect(target, bg);
      p.drawImage(target, img);
      px += size.width() + 4;
    }
  }
  p.end();
  if (!sheet.save(path, "PNG")) {
    fail(QStringLiteral("cannot write the contact sheet %1").arg(path));
    return false;
  }
  return true;
}

} // namespace

int main(int argc, char *argv[])
{
  QStringList args;
  for (int i = 1; i < argc; ++i)
    args.append(QString::fromLocal8Bit(argv[i]));
  QString sheetPath;
  const qsizetype sheetOpt = args.indexOf(QStringLiteral("--sheet"));
  if (sheetOpt >= 0 && sheetOpt + 1 < args.size()) {
    sheetPath = args[sheetOpt + 1];
    args.remove(sheetOpt, 2);
  }
  int sheetScale = 1;
  const qsizetype zoomOpt = args.indexOf(QStringLiteral("--zoom"));
  if (zoomOpt >= 0 && zoomOpt + 1 < args.size()) {
    sheetScale = qBound(1, args[zoomOpt + 1].toInt(), 8);
    args.remove(zoomOpt, 2);
  }
  if (args.size() != 3) {
    fail(QStringLiteral("usage: iconrender <manifest> <svg folder> <output folder> [--sheet <png> [--zoom N]]"));
    return 1;
  }

  // The drawings hold no text, so no font and no window system is needed;
  // the contact sheet writes names and starts an offscreen application for that.
  std::unique_ptr<QGuiApplication> app;
  if (!sheetPath.isEmpty()) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    app = std::make_unique<QGuiApplication>(argc, argv);
  }

  QList<Entry> entries;
  if (!readManifest(args[0], entries))
    return 1;
  bool ok = true;
  QList<QImage> images;
  for (const Entry &e : entries) {
    QImage image;
    QImage written;
    if (!render(e, args[1], image) || !write(e, image, args[2], written)) {
      ok = false;
      continue;
    }
    images.append(written);
  }
  if (!ok)
    return 1;
  if (!sheetPath.isEmpty() && !writeSheet(entries, images, sheetPath, sheetScale))
    return 1;
  return 0;
}
