/*
 * Holds the settings in one key-to-value map and the installations in an owned list, and turns
 * both into XML text and back. A change made here or announced through a model signal ends in
 * changed(), which starts a zero-length timer; when it fires, the text is rebuilt and reaches the
 * disk only if it differs from the last one written. The map's mugen_N_ keys are just a copy of
 * the list: load builds the list from them, and xml refreshes them from the list. Code that edits
 * the map directly has to call announceChange itself, or nothing is scheduled.
 */
#include "core/base/qmugenmodel.h"

#include "core/base/helpers.h"

#include <QDomDocument>
#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamWriter>

namespace {

// Not owned. It stays null until setInstance is called, and the destructor of the model it points
// to clears it.
QMugenModel* processStore = nullptr;

// The index sits inside the key, so installation 3 uses mugen_3_name, mugen_3_exe and
// mugen_3_params. The pattern in removeInstallationKeysFrom has to match whatever these three
// build.
QString nameKey(int i) { return QStringLiteral("mugen_%1_name").arg(i); }
QString exeKey(int i) { return QStringLiteral("mugen_%1_exe").arg(i); }
QString paramsKey(int i) { return QStringLiteral("mugen_%1_params").arg(i); }

} // namespace

QMugenModel::QMugenModel() : QAbstractListModel(nullptr)
{
    // Runs before the connections below exist, so the changed() it emits does not start the timer.
    setDefaults();
    m_changeTimer.setSingleShot(true);
    // With interval 0 the timer fires once control is back in the event loop. Starting it again
    // while it is pending only restarts it, so ten changes in one turn cost one write.
    m_changeTimer.setInterval(0);
    connect(&m_changeTimer, &QTimer::timeout, this, &QMugenModel::writeChanges);
    connect(this, &QMugenModel::changed, this, [this] {
        // The path is empty until writeOnChange is called; changes before that are not scheduled
        // for writing.
        if (!m_changeFile.isEmpty())
            m_changeTimer.start();
    });
    // The options dialog edits the installations row by row.
    connect(this, &QAbstractItemModel::rowsInserted, this, &QMugenModel::announceChange);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &QMugenModel::announceChange);
    connect(this, &QAbstractItemModel::rowsMoved, this, &QMugenModel::announceChange);
    connect(this, &QAbstractItemModel::modelReset, this, &QMugenModel::announceChange);
    connect(this, &QAbstractItemModel::dataChanged, this, &QMugenModel::announceChange);
}

QMugenModel::~QMugenModel()
{
    qDeleteAll(installations);
    // Another model may have been installed since, and its pointer must survive this one's end.
    if (processStore == this)
        processStore = nullptr;
}

QMugenModel* QMugenModel::instance() { return processStore; }

void QMugenModel::setInstance(QMugenModel* model) { processStore = model; }

void QMugenModel::setSetting(const QString& key, const QVariant& value)
{
    QMugenModel* store = instance();
    if (!store)
        return;
    // A reference into the map, so the assignment below stores the value in place; a missing key
    // is inserted here first.
    QVariant& held = store->value(key);
    // Setting an equal value emits nothing, so listeners are not woken for it.
    if (held == value)
        return;
    held = value;
    emit store->changed();
}

void QMugenModel::announceChange()
{
    emit changed();
}

void QMugenModel::writeOnChange(const QString& path)
{
    m_changeFile = path;
    // The current text becomes the baseline without being written. Call this after load, so that
    // only later differences reach the file.
    m_written = xml();
}

void QMugenModel::writeChanges()
{
    const QByteArray text = xml();
    // The comparison is on the text, not on single settings: zoom_level going from 2 to 3 and back
    // to 2 within one turn writes nothing.
    if (text == m_written)
        return;
    if (!writeCrlfXml(m_changeFile, text)) {
        // Only the first failure in a row is told. m_written keeps its old text, so the next
        // change finds a difference and tries again.
        if (!m_writeFailing)
            emit writeFailed(m_changeFile);
        m_writeFailing = true;
        return;
    }
    m_written = text;
    m_writeFailing = false;
}

void QMugenModel::setDefaults()
{
    // Also drops the mugen_N_ keys and any key without a default. The list is untouched, and the
    // next xml() puts its keys back.
    config.clear();
    config[QStringLiteral("preset")] = QStringLiteral("Classic");
    config[QStringLiteral("iconset")] = QString();
    config[QStringLiteral("stylesheet")] = QString();
    config[QStringLiteral("colorset")] = QString();
    config[QStringLiteral("use_opengl")] = false;
    config[QStringLiteral("zoom_level")] = 2;
    config[QStringLiteral("main_axis_x")] = 150;
    config[QStringLiteral("main_axis_y")] = 250;
    config[QStringLiteral("cache_type")] = 0;
    config[QStringLiteral("cache_compression")] = true;
    config[QStringLiteral("onion_effect")] = 1;
    config[QStringLiteral("onion_opacity")] = 100;
    config[QStringLiteral("thumb_size")] = 64;
    config[QStringLiteral("switch_to_imgpal")] = true;
    config[QStringLiteral("confirm_delete")] = true;
    config[QStringLiteral("confirm_close")] = true;
    config[QStringLiteral("confirm_editimg")] = true;
    config[QStringLiteral("show_addsprite_dialog")] = true;
    config[QStringLiteral("show_addsound_dialog")] = true;
    config[QStringLiteral("show_addpalette_dialog")] = true;
    config[QStringLiteral("backup_onload")] = false;
    config[QStringLiteral("ask_save_palettes")] = true;
    config[QStringLiteral("show_trans_color")] = false;
    config[QStringLiteral("show_left_panel")] = true;
    config[QStringLiteral("show_right_panel")] = true;
    config[QStringLiteral("show_sctrl_list")] = true;
    config[QStringLiteral("show_rulers")] = true;
    config[QStringLiteral("show_clsn1")] = true;
    config[QStringLiteral("show_clsn2")] = true;
    config[QStringLiteral("show_clsn_def1")] = true;
    config[QStringLiteral("show_clsn_def2")] = true;
    config[QStringLiteral("background_type")] = 1;
    config[QStringLiteral("background_x")] = -213;
    config[QStringLiteral("background_y")] = -208;
    config[QStringLiteral("background_file")] = QString();
    config[QStringLiteral("crosshair_type")] = 0;
    config[QStringLiteral("crosshair_sprite")] = QString();
    config[QStringLiteral("crosshair_animation")] = QString();
    config[QStringLiteral("crosshair_extra")] = QString();
    config[QStringLiteral("default_codepage")] = 0;
    config[QStringLiteral("font_name")] = QStringLiteral("Courier");
    config[QStringLiteral("font_size")] = 10;
    config[QStringLiteral("code_line_numbers")] = true;
    config[QStringLiteral("code_highlight_line")] = true;
    config[QStringLiteral("code_highlight_blocks")] = false;
    config[QStringLiteral("code_folding_markers")] = true;
    config[QStringLiteral("code_paren_matching")] = true;
    config[QStringLiteral("window_left")] = 0;
    config[QStringLiteral("window_top")] = 0;
    config[QStringLiteral("window_width")] = 580;
    config[QStringLiteral("window_height")] = 750;
    config[QStringLiteral("window_state")] = 0;
    // While load is running this only starts the timer; the write happens from the event loop,
    // when the file's values are already in place.
    emit changed();
}

void QMugenModel::clearInstallations()
{
    // An empty list would give beginRemoveRows a last row of -1, before its first row 0.
    if (installations.isEmpty())
        return;
    beginRemoveRows(QModelIndex(), 0, installations.size() - 1);
    qDeleteAll(installations);
    installations.clear();
    endRemoveRows();
}

// When the file cannot be read, returns false with the defaults in place and the installations as
// they were.
bool QMugenModel::load(const QString& path, QString* problem)
{
    setDefaults();
    QDomDocument document;
    const QDomElement root = readXmlFile(path, QStringLiteral("configuration"), document, problem);
    if (root.isNull())
        return false;

    for (QDomNode node = root.firstChild(); !node.isNull(); node = node.nextSibling()) {
        const QDomElement element = node.toElement();
        // Comments and text nodes convert to a null element and are passed over, as are elements
        // with another tag.
        if (element.isNull() || element.tagName() != QLatin1String("config"))
            continue;
        // Values arrive as strings and replace the typed defaults: use_opengl goes from the bool
        // false to the string "false", which QVariant::toBool still reads as false. If a name
        // occurs twice, the later one wins.
        config[element.attribute(QStringLiteral("name"))] = element.attribute(QStringLiteral("value"));
    }

    // The file's list replaces the one in memory, so loading twice never
    // doubles it; a file that failed above leaves the list alone.
    clearInstallations();
    for (int i = 0; i < MaxLoadedInstallations; ++i) {
        // The name key decides whether an installation exists. Gaps close up: names at 0 and 2
        // become rows 0 and 1, and the next xml() numbers them that way.
        if (!config.contains(nameKey(i)))
            continue;
        auto* entry = new MugenInstallEntry;
        // A missing params or exe key reads as an empty string.
        entry->params = config[paramsKey(i)].toString();
        entry->exe = config[exeKey(i)].toString();
        entry->name = config[nameKey(i)].toString();
        const int row = installations.size();
        beginInsertRows(QModelIndex(), row, row);
        installations.append(entry);
        endInsertRows();
    }
    return true;
}

void QMugenModel::removeInstallationKeysFrom(int count)
{
    // Numbers with leading zeros do not match, so mugen_03_name stays an ordinary setting, just as
    // load never looks for it.
    static const QRegularExpression installationKey(QStringLiteral("^mugen_(0|[1-9][0-9]*)_(name|exe|params)$"));
    for (auto it = config.begin(); it != config.end();) {
        const QRegularExpressionMatch match = installationKey.match(it.key());
        bool small = false;
        const qlonglong index = match.hasMatch() ? match.captured(1).toLongLong(&small) : 0;
        // A number too long for 64 bits leaves small false and counts as beyond the list. With
        // count 2, mugen_1_exe stays and mugen_2_exe goes.
        if (match.hasMatch() && (!small || index >= count))
            it = config.erase(it);
        else
            ++it;
    }
}

// Leaves m_changeFile and m_written alone, so an export to another path does not disturb the
// writing on change.
bool QMugenModel::save(const QString& path)
{
    return writeCrlfXml(path, xml());
}

// Not a pure read: it brings the installation keys in config up to date first. QMap iterates in
// key order, so equal settings give equal bytes, which writeChanges relies on.
QByteArray QMugenModel::xml()
{
    for (int i = 0; i < installations.size(); ++i) {
        config[nameKey(i)] = installations.at(i)->name;
        config[exeKey(i)] = installations.at(i)->exe;
        config[paramsKey(i)] = installations.at(i)->params;
    }
    // Keys left from a longer list would come back as installations.
    removeInstallationKeysFrom(installations.size());

    // UTF-8 without a declaration, which is what an XML reader assumes, so
    // paths with accented letters come back unchanged.
    QByteArray text;
    {
        QXmlStreamWriter writer(&text);
        writer.setAutoFormatting(true);
        writer.setAutoFormattingIndent(4);
        writer.writeDTD(QStringLiteral("<!DOCTYPE OBRConfigML>"));
        writer.writeStartElement(QStringLiteral("configuration"));
        for (auto it = config.cbegin(); it != config.cend(); ++it) {
            writer.writeEmptyElement(QStringLiteral("config"));
            writer.writeAttribute(QStringLiteral("name"), it.key());
            writer.writeAttribute(QStringLiteral("value"), it.value().toString());
        }
        writer.writeEndElement();
    }
    return text;
}

int QMugenModel::rowCount(const QModelIndex&) const { return installations.size(); }

QVariant QMugenModel::data(const QModelIndex& index, int role) const
{
    // The row is checked before the list is read. Only the name is offered to views; exe and
    // params are reached through the list itself.
    if (!index.isValid() || index.row() >= installations.size() || role != Qt::DisplayRole)
        return QVariant();
    return installations.at(index.row())->name;
}
