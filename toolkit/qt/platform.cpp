#include "toolkit/qt/platform.h"

#include <QImageReader>
#include <QPixmapCache>
#include <QPointer>
#include <QWidget>

#include <unordered_map>
#include <utility>
#include <vector>

#include "text/cp1251.h"

namespace tk::qt {

QString ToQt(std::string_view bytes) { return QString::fromStdU16String(cp1251::ToUtf16(bytes)); }

std::string FromQt(const QString& text) { return cp1251::FromUtf16(text.toStdU16String()); }

namespace {

// The faces the layouts ask for are not installed here; each stands for an
// installed face with Cyrillic letters. Measured against the layouts:
// Liberation Sans keeps the widths of the texts closest to the design,
// Liberation Mono those of the typewriter face, and Z003 is the one
// chancery face with Cyrillic. Asking for the installed face
// by name, rather than through a substitution, spares fontconfig a search
// for look-alikes of a missing family at every new font.
QString InstalledFace(const std::string& face) {
  if (face == "MS Sans Serif" || face == "Arial") return QStringLiteral("Liberation Sans");
  if (face == "Courier New") return QStringLiteral("Liberation Mono");
  if (face == "Monotype Corsiva") return QStringLiteral("Z003");
  return QString::fromStdString(face);
}

}  // namespace

QFont ToQFont(const Font& font) {
  QFont result(InstalledFace(font.name));
  result.setPixelSize(font.height);
  result.setBold(font.bold);
  result.setItalic(font.italic);
  return result;
}

namespace {

// The fonts that wait for their window to be shown; a child of the window.
// Each window's is kept by pointer here, from its making to its end, so
// that it is never looked for among the window's other children.
class FontsOnShow : public QObject {
 public:
  static FontsOnShow* Of(const QWidget* window) {
    auto found = waiting_for_.find(window);
    return found == waiting_for_.end() ? nullptr : found->second;
  }

  explicit FontsOnShow(QWidget* window) : QObject(window), window_(window) {
    waiting_for_[window] = this;
    window->installEventFilter(this);
  }
  ~FontsOnShow() override { Forget(); }
  FontsOnShow(const FontsOnShow&) = delete;
  FontsOnShow& operator=(const FontsOnShow&) = delete;

  void Add(QWidget* widget, const QFont& font) { waiting_.emplace_back(widget, font); }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_ && event->type() == QEvent::Show) {
      // In the order given: the window's own font first, then its controls'.
      for (auto& [widget, font] : waiting_) {
        if (widget) widget->setFont(font);
      }
      waiting_.clear();
      watched->removeEventFilter(this);
      // Fonts given from now on are set at once, also before the deferred
      // delete.
      Forget();
      deleteLater();
    }
    return false;
  }

 private:
  void Forget() {
    auto found = waiting_for_.find(window_);
    if (found != waiting_for_.end() && found->second == this) waiting_for_.erase(found);
  }

  static inline std::unordered_map<const QWidget*, FontsOnShow*> waiting_for_;
  const QWidget* window_;
  std::vector<std::pair<QPointer<QWidget>, QFont>> waiting_;
};

}  // namespace

void SetFontWhenShown(QWidget* widget, const QFont& font) {
  QWidget* window = widget->window();
  FontsOnShow* waiting = FontsOnShow::Of(window);
  if (window->isVisible() && !waiting) {
    widget->setFont(font);
    return;
  }
  if (!waiting) waiting = new FontsOnShow(window);
  waiting->Add(widget, font);
}

QColor ToQColor(Color color) { return QColor(color.r, color.g, color.b); }

QPixmap Asset(std::string_view name) {
  // Several windows share one picture or icon: decode each once.
  QString file = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
  QString path = QStringLiteral(":/assets/") + file;
  QPixmap pixmap;
  if (!QPixmapCache::find(path, &pixmap)) {
    // The pictures are BMPs, which Qt reads itself. Named by their format
    // and with no guessing, the reader loads none of the image plug-ins;
    // guessing would load every one of them (and libjpeg with one) to ask
    // each whether it knows the file.
    QImageReader reader(path, file.section(QLatin1Char('.'), -1).toLatin1());
    reader.setAutoDetectImageFormat(false);
    pixmap = QPixmap::fromImage(reader.read());
    QPixmapCache::insert(path, pixmap);
  }
  return pixmap;
}

QPixmap BlankIcon() {
  QPixmap blank(16, 16);
  blank.fill(Qt::transparent);
  return blank;
}

}  // namespace tk::qt
