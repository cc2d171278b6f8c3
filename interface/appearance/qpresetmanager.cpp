/*
 * Turns a preset's XML file into the state of the interface. The constructor lists the preset
 * files by name, readChoices reads only the three names a preset gives, and apply does the full
 * job. It empties the toolbars and releases the controls, reads the file, hands the style sheet,
 * icon set and colour set to their own managers, then fills the toolbars and places the panel
 * controls. The dpi fetched during apply is shared state: later sizes pass through scaled, which
 * uses it.
 */
#include "interface/appearance/qpresetmanager.h"

#include "core/base/helpers.h"
#include "core/base/qprompt.h"
#include "interface/actions/qaction2.h"
#include "interface/actions/qactionmanager.h"
#include "interface/appearance/qiconsetmanager.h"
#include "interface/appearance/qstylesheets.h"
#include "interface/controls/qinterfacecontrol.h"
#include "interface/controls/qpanelwidget.h"
#include "interface/qinterface.h"
#include "interface/toolbars/toolbarinfo.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QRegularExpression>
#include <QScrollBar>
#include <QToolButton>

namespace {
QPresetManager* g_presets = nullptr;

// Three whole numbers of one to three digits, with commas and no spaces: "220,0,30" matches, "220,
// 0,30" and "-5,0,30" do not. Captures are therefore 0 to 999, and toInt on them cannot fail.
const QRegularExpression& metricPattern()
{
    static const QRegularExpression pattern(QStringLiteral("^([0-9]{1,3}),([0-9]{1,3}),([0-9]{1,3})$"));
    return pattern;
}

// The two-number form of the same rule, for positions and sizes, so neither can be negative.
const QRegularExpression& pairPattern()
{
    static const QRegularExpression pattern(QStringLiteral("^([0-9]{1,3}),([0-9]{1,3})$"));
    return pattern;
}

// The fallback stands in only for an attribute that is absent; one written as an empty string
// comes back empty.
QString attribute(const QDomElement& element, const char* name, const char* fallback = "")
{
    return element.attribute(QLatin1String(name), QLatin1String(fallback));
}

PresetChoices choicesOf(const QDomElement& root)
{
    return {attribute(root, "iconset", "Classic"), attribute(root, "stylesheet", "Classic"),
            attribute(root, "colorset", "Classic")};
}

// An unknown word yields no flag, so OR-ing the result with the vertical flag leaves the vertical
// part intact.
Qt::Alignment horizontalAlignment(const QString& word)
{
    if (word == QLatin1String("left"))
        return Qt::AlignLeft;
    if (word == QLatin1String("right"))
        return Qt::AlignRight;
    if (word == QLatin1String("center"))
        return Qt::AlignHCenter;
    if (word == QLatin1String("justify"))
        return Qt::AlignJustify;
    return {};
}

// Kept apart from the horizontal words because "center" means a different flag on each axis:
// "center,center" gives AlignHCenter with AlignVCenter.
Qt::Alignment verticalAlignment(const QString& word)
{
    if (word == QLatin1String("top"))
        return Qt::AlignTop;
    if (word == QLatin1String("bottom"))
        return Qt::AlignBottom;
    if (word == QLatin1String("center"))
        return Qt::AlignVCenter;
    return {};
}
}  // namespace

QPresetManager::QPresetManager(const QString& appFolder)
    : m_folder(appFolder + QStringLiteral("/presets"))
{
    reload();
}

QPresetManager::~QPresetManager()
{
    // Another manager may have been installed since; its pointer must survive this one's
    // destruction.
    if (g_presets == this)
        g_presets = nullptr;
}

QPresetManager* QPresetManager::instance()
{
    return g_presets;
}

void QPresetManager::setInstance(QPresetManager* manager)
{
    g_presets = manager;
}

void QPresetManager::setDpiSource(std::function<int()> source)
{
    m_dpiSource = std::move(source);
}

void QPresetManager::setColorsetLoader(std::function<void(const QString&)> loader)
{
    m_colorsetLoader = std::move(loader);
}

// Rebuilds the list in name order, so an index used with name() holds only until the next reload.
void QPresetManager::reload()
{
    m_names.clear();
    const QFileInfoList files =
        QDir(m_folder).entryInfoList(QDir::Files | QDir::Readable | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo& file : files)
        m_names.append(file.baseName());
}

bool QPresetManager::readChoices(const QString& name, PresetChoices& choices) const
{
    // An empty name would otherwise ask for a file called ".xml".
    if (name.isEmpty())
        return false;
    QDomDocument document;
    QString problem;
    const QDomElement root = readXmlFile(m_folder + QLatin1Char('/') + name + QStringLiteral(".xml"),
                                         QStringLiteral("preset"), document, &problem);
    if (!problem.isEmpty())
        QPrompt::xmlProblem(problem);
    if (root.isNull())
        return false;
    // Written only once the root is known to exist, which keeps the caller's values on every
    // failure path.
    choices = choicesOf(root);
    return true;
}

// Runs in a fixed order: clear, read, appearance, dpi, panel metrics, then toolbars and controls.
// When the file gives no root, the clearing has already happened but the style, icons, colours and
// dpi stay as they were.
void QPresetManager::apply(const QString& name, const QString& iconset, const QString& stylesheet,
                           const QString& colorset)
{
    QInterface* controller = QInterface::instance();
    if (!controller)
        return;

    // Every application starts from nothing, so a preset fully replaces the last one.
    for (const QString& key : controller->toolbarKeys())
        controller->toolbarInfo(key)->clear();
    // Releasing every control first means one that the new preset does not mention does not keep
    // its former place.
    for (QInterfaceControl* control : controller->controls())
        control->release();

    QDomDocument document;
    // The window would come up without toolbars: the author is told which file failed.
    QString problem;
    const QDomElement root = readNamedXmlFile(m_folder + QLatin1Char('/') + name + QStringLiteral(".xml"),
                                              QStringLiteral("preset"), document, &problem);
    if (!problem.isEmpty())
        QPrompt::xmlProblem(problem);
    if (root.isNull())
        return;

    // Each name is settled separately: a non-empty argument wins, otherwise the preset's own name
    // is used. A user may so keep a chosen icon set while the style sheet follows the preset.
    const PresetChoices own = choicesOf(root);
    if (QStyleSheets* styles = QStyleSheets::instance())
        styles->apply(stylesheet.isEmpty() ? own.stylesheet : stylesheet);
    if (QIconsetManager* icons = QIconsetManager::instance())
        icons->apply(iconset.isEmpty() ? own.iconset : iconset, controller->actions(), true);
    if (m_colorsetLoader)
        m_colorsetLoader(colorset.isEmpty() ? own.colorset : colorset);

    // Must come before the first call of scaled below. At 144 dpi an icon size of 24 becomes 24 *
    // 144 / 96 = 36; without a source, 96 leaves the sizes as written. The division drops
    // fractions, so 25 at 120 dpi gives 31.
    m_dpi = m_dpiSource ? m_dpiSource() : 96;

    // Sets a panel's minimum width and the two title metrics. At 144 dpi "220,0,30" gives a width
    // of 330 and title metrics of 0 and 45. A malformed value, unlike a missing one, does not fall
    // back to the default: the panel keeps its present metrics.
    auto applyMetric = [this](QPanelWidget* panel, const QString& value) {
        const QRegularExpressionMatch match = metricPattern().match(value);
        if (!panel || !match.hasMatch())
            return;
        panel->setMinimumSize(scaled(match.captured(1).toInt()), 0);
        panel->setTitleMetrics(scaled(match.captured(2).toInt()), scaled(match.captured(3).toInt()));
    };
    applyMetric(controller->leftPanel(), attribute(root, "panel-metric", "220,0,30"));
    applyMetric(controller->rightPanel(), attribute(root, "extra-metric", "220,0,30"));

    QActionManager* actions = controller->actions();
    QTranslationUnit* texts = controller->texts();
    // One pass in document order; toolbars and panels may be mixed, and elements with other tags
    // are passed over.
    for (QDomElement child = root.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (child.tagName() == QLatin1String("toolbar")) {
            ToolbarInfo* info = controller->toolbarInfo(attribute(child, "name"));
            // A toolbar name the controller does not know skips the whole element, its buttons
            // included.
            if (!info)
                continue;
            info->iconSize = scaled(attribute(child, "iconsize", "24").toInt());
            // The order of the entries in the file becomes the order in the toolbar.
            for (QDomElement entry = child.firstChildElement(); !entry.isNull();
                 entry = entry.nextSiblingElement()) {
                if (entry.tagName() == QLatin1String("separator")) {
                    // A null entry in the list stands for a separator.
                    info->append(nullptr);
                } else if (entry.tagName() == QLatin1String("button")) {
                    // The first action of that key in creation order; its
                    // enabled state stays the editor's to decide.
                    const QString key = attribute(entry, "name");
                    // A key that no action has adds nothing, and the entries after it still follow
                    // on.
                    for (int i = 0; i < actions->count(); ++i) {
                        if (actions->action(i)->key() == key) {
                            info->append(actions->action(i));
                            break;
                        }
                    }
                }
            }
        } else if (child.tagName() == QLatin1String("panel")) {
            const QString pageName = attribute(child, "name");
            // A missing parent attribute counts as "editor" and selects a left page; any other
            // word selects a right page.
            QWidget* page = attribute(child, "parent", "editor") == QLatin1String("editor")
                                ? controller->leftPage(pageName)
                                : controller->rightPage(pageName);
            if (!page)
                continue;
            for (QDomElement element = child.firstChildElement(QStringLiteral("control")); !element.isNull();
                 element = element.nextSiblingElement(QStringLiteral("control"))) {
                const QString controlName = attribute(element, "name");
                // value() gives null for an unknown name without adding an entry to the map.
                QInterfaceControl* control = controller->controls().value(controlName);
                if (!control)
                    continue;
                // These stay in force when an attribute is missing or malformed. The pattern
                // admits no minus sign, so -1 always means that no size was given, which is
                // distinct from a written 0.
                int x = 0, y = 0, w = -1, h = -1;
                const QRegularExpressionMatch position = pairPattern().match(attribute(element, "position"));
                if (position.hasMatch()) {
                    x = scaled(position.captured(1).toInt());
                    y = scaled(position.captured(2).toInt());
                }
                const QRegularExpressionMatch size = pairPattern().match(attribute(element, "size"));
                if (size.hasMatch()) {
                    w = scaled(size.captured(1).toInt());
                    h = scaled(size.captured(2).toInt());
                }
                QWidget* widget = control->place(page, controlName, x, y, w, h, texts);
                if (!widget)
                    continue;
                // Attributes that only one kind of control understands are applied after placing,
                // since they need the widget that place returned. The casts skip a widget that is
                // not of the expected class.
                switch (control->kind()) {
                case QInterfaceControl::ToolButton:
                    if (auto* button = qobject_cast<QToolButton*>(widget)) {
                        button->setAutoRaise(attribute(element, "flat") == QLatin1String("true"));
                        // Without an icon attribute the button keeps the icon size it has. The
                        // edge is scaled like the other sizes: 16 at 144 dpi gives 24.
                        if (element.hasAttribute(QStringLiteral("icon"))) {
                            const auto edge = qint16(scaled(attribute(element, "icon").toShort()));
                            button->setIconSize(QSize(edge, edge));
                        }
                    }
                    break;
                case QInterfaceControl::Label:
                    if (auto* label = qobject_cast<QLabel*>(widget)) {
                        // Two lowercase words, horizontal first; seven letters is enough for
                        // "justify", the longest known word. Text that does not match leaves the
                        // label's alignment alone.
                        static const QRegularExpression alignPattern(QStringLiteral("^([a-z]{1,7}),([a-z]{1,7})$"));
                        const QRegularExpressionMatch align = alignPattern.match(attribute(element, "align", "left,top"));
                        if (align.hasMatch())
                            label->setAlignment(horizontalAlignment(align.captured(1))
                                                | verticalAlignment(align.captured(2)));
                    }
                    break;
                case QInterfaceControl::ScrollBar:
                    // Only the exact word "horizontal", or no attribute at all, gives a horizontal
                    // bar; any other word makes it vertical. The separator below follows the same
                    // rule.
                    if (auto* bar = qobject_cast<QScrollBar*>(widget))
                        bar->setOrientation(attribute(element, "orientation", "horizontal") == QLatin1String("horizontal")
                                                ? Qt::Horizontal
                                                : Qt::Vertical);
                    break;
                case QInterfaceControl::Separator:
                    if (auto* line = qobject_cast<QFrame*>(widget))
                        line->setFrameShape(attribute(element, "orientation", "horizontal")
                                                    == QLatin1String("horizontal")
                                                ? QFrame::HLine
                                                : QFrame::VLine);
                    break;
                default:
                    break;
                }
                // Qt leaves a child added to an already visible parent hidden until it is shown
                // explicitly.
                widget->show();
            }
        }
    }
    // Comes last, when the panel metrics are set and the controls stand in their places.
    controller->fitPanelPages();
}
