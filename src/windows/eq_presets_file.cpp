/*
 * Converts equalizer presets between a list of TEqPreset and the bytes of the presets file, and
 * writes or copies that file on disk. EncodeEqPresets builds the XML with a stream writer, adds
 * the declaration by hand, turns line ends into CRLF and emits UTF-16 little-endian bytes after a
 * byte-order mark. DecodeEqPresets decodes the bytes to text first, checks the root, and passes
 * each Preset element to ReadPreset. A shared fault string keeps the first problem found, and
 * presets read before a parse error are kept. WriteEqPresetsFile and KeepDamagedCopy both write
 * through WriteFileAtomically.
 */
#include "windows/eq_presets_file.h"

#include "platform/store/atomic_file.h"
#include "platform/store/data_folder.h"
#include "platform/store/text_decoding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>

namespace {

const QString kRoot = QStringLiteral("Equalizer");
const QString kPreset = QStringLiteral("Preset");
const QString kName = QStringLiteral("name");

QString BandElement(int band) { return QStringLiteral("eq%1").arg(band); }

// The band index of an element named "eq0" ... "eq9", or -1.
int BandOf(QStringView element)
{
    // Only a three-character name can match, so "eq10" and "eq" give -1; a third character that is
    // not a digit has digit value -1, which the range test also rejects.
    if (element.size() != 3 || !element.startsWith(u"eq")) return -1;
    const int band = element[2].digitValue();
    return band >= 0 && band < kEqSliderCount ? band : -1;
}

// One "Preset" element, the reader on its start; notes the first fault in `fault`.
TEqPreset ReadPreset(QXmlStreamReader& xml, QString& fault)
{
    TEqPreset preset;
    preset.name = xml.attributes().value(kName).toString();
    // A band counts as seen even when its text is not a number, so the missing-band check below
    // reports only elements that are absent.
    std::array<bool, kEqSliderCount> seen{};
    // Keeps the first fault noted, and a later note never replaces it; only a parse error recorded
    // by DecodeEqPresets overwrites it.
    const auto note = [&](const QString& text) {
        if (fault.isEmpty()) fault = text;
    };
    if (!xml.attributes().hasAttribute(kName)) note(QStringLiteral("line %1: a preset has no name").arg(xml.lineNumber()));
    while (xml.readNextStartElement()) {
        const int band = BandOf(xml.name());
        if (band < 0) {
            // Unknown children are skipped whole, so their own children are never taken for bands.
            xml.skipCurrentElement();
            continue;
        }
        // The line is taken before reading the text, because reading moves the reader on to the
        // end tag.
        const qint64 line = xml.lineNumber();
        const QString text = xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
        // On a parse error the preset is abandoned, and DecodeEqPresets then drops it.
        if (xml.hasError()) break;
        bool ok = false;
        const int value = text.toInt(&ok);
        seen[band] = true;
        if (!ok) {
            note(QStringLiteral("line %1: the value \"%2\" of %3 in \"%4\" is not a whole number").arg(line).arg(text, BandElement(band), preset.name));
            // A non-numeric value leaves that position as TEqPreset starts it and adds only a
            // fault.
            continue;
        }
        // An out-of-range value is clamped, not faulted: with the -100..100 range, 150 becomes
        // 100.
        preset.positions[band] = std::clamp(value, kEqPositionMin, kEqPositionMax);
    }
    for (int band = 0; band < kEqSliderCount; ++band)
        if (!seen[band]) note(QStringLiteral("the preset \"%1\" has no %2").arg(preset.name, BandElement(band)));
    return preset;
}

} // namespace

QByteArray EncodeEqPresets(const std::vector<TEqPreset>& presets)
{
    QString body;
    QXmlStreamWriter xml(&body);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(-1); // one tab per level
    xml.writeStartElement(kRoot);
    xml.writeAttribute(QStringLiteral("Version"), QStringLiteral("3.0"));
    for (const TEqPreset& preset : presets) {
        xml.writeStartElement(kPreset);
        xml.writeAttribute(kName, preset.name);
        for (int band = 0; band < kEqSliderCount; ++band) xml.writeTextElement(BandElement(band), QString::number(preset.positions[band]));
        xml.writeEndElement();
    }
    xml.writeEndElement();
    // The writer escapes line breaks inside names, so every raw one is the layout's.
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"unicode\"?>\n") + body.trimmed() + u'\n';
    // The replacement runs after assembly, so the declaration's line break gets a CR as well.
    text.replace(u'\n', QStringLiteral("\r\n"));
    // A byte-order mark comes first, then each UTF-16 code unit low byte first; a surrogate pair
    // passes through as its two units.
    QByteArray bytes("\xFF\xFE", 2);
    for (const QChar c : std::as_const(text)) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

TEqPresetsDecoded DecodeEqPresets(const QByteArray& bytes)
{
    TEqPresetsDecoded decoded;
    // Decoded before the reader sees it: the declared "unicode" is no encoding the reader knows.
    QXmlStreamReader xml(DecodeTextFile(bytes));
    // An empty input, or one that is not XML, yields a fault and no presets.
    if (!xml.readNextStartElement()) {
        decoded.fault = xml.hasError() ? QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString())
                                       : QStringLiteral("the file holds no XML element");
        return decoded;
    }
    if (xml.name() != kRoot) {
        decoded.fault = QStringLiteral("the root element is \"%1\", not \"%2\"").arg(xml.name().toString(), kRoot);
        return decoded;
    }
    while (xml.readNextStartElement()) {
        if (xml.name() != kPreset) {
            xml.skipCurrentElement();
            continue;
        }
        TEqPreset preset = ReadPreset(xml, decoded.fault);
        // A preset cut off by a parse error is not kept; the presets before it are.
        if (xml.hasError()) break;
        decoded.presets.push_back(std::move(preset));
    }
    if (!xml.hasError()) {
        while (!xml.atEnd()) xml.readNext(); // trailing garbage is a fault too
    }
    // A parse error replaces any earlier fault, so the message names the point where reading
    // stopped.
    if (xml.hasError()) decoded.fault = QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString());
    return decoded;
}

QString EqPresetsFilePath() { return DataFilePath(QStringLiteral("EQ.xml")); }

bool WriteEqPresetsFile(const QString& path, const std::vector<TEqPreset>& presets, QString* error)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        if (error) *error = QStringLiteral("cannot create the folder %1").arg(folder);
        return false;
    }
    return WriteFileAtomically(path, EncodeEqPresets(presets), error);
}

QString KeepDamagedCopy(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return {};
    }
    const QByteArray bytes = file.readAll();
    constexpr int kMaxCopies = 1000;
    for (int n = 1; n <= kMaxCopies; ++n) {
        // Candidate names run from path.damaged through path.damaged.2 up to path.damaged.1000,
        // and the first that does not exist is used.
        const QString copy = path + QStringLiteral(".damaged") + (n == 1 ? QString() : QStringLiteral(".%1").arg(n));
        if (QFileInfo::exists(copy)) continue;
        if (!WriteFileAtomically(copy, bytes, error)) return {};
        return copy;
    }
    if (error) *error = QStringLiteral("no free name for a copy of %1").arg(path);
    return {};
}
