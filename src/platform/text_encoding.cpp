/*
 * Converts between bytes and text for the program's files: GB18030 both ways, with a fallback when
 * that codec is unavailable, and a reader that lets a byte-order mark pick UTF-8 or UTF-16 first.
 */
#include "platform/text_encoding.h"

#include <QStringDecoder>
#include <QStringEncoder>

QString DecodeGb18030(const QByteArray& bytes)
{
    QStringDecoder decoder("GB18030");
    // Without a GB18030 codec each byte becomes one Latin-1 character.
    if (!decoder.isValid())
        return QString::fromLatin1(bytes);
    return decoder.decode(bytes);
}

QByteArray EncodeGb18030(const QString& text)
{
    QStringEncoder encoder("GB18030");
    if (!encoder.isValid())
        return text.toUtf8();
    return encoder.encode(text);
}

QString DecodeTextFile(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE")) {
        QStringDecoder decoder(QStringDecoder::Utf16LE);
        return decoder.decode(bytes.mid(2));
    }
    if (bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(QStringDecoder::Utf16BE);
        return decoder.decode(bytes.mid(2));
    }
    return DecodeGb18030(bytes);
}
