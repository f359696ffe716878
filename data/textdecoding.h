#pragma once

#include <QByteArrayView>
#include <QString>

// Turns the bytes of a data file into text by the name its author gave their encoding
// ("UTF-8", "CP949", "EUC-KR", ...): Qt decodes the Unicode encodings and Latin-1 itself, and
// the rest go to the system's code pages on Windows and to ICU elsewhere.
class TextDecoder
{
  public:
    explicit TextDecoder(QByteArrayView name = {});

    // False for a name no decoder here knows; decode() then gives empty texts.
    bool isValid() const;

    // Decodes one whole text; nothing carries over from one call to the next. `valid`, when
    // given, says whether every byte belonged to the encoding (the others decode to U+FFFD or
    // the code page's default character).
    QString decode(QByteArrayView bytes, bool *valid = nullptr) const;

  private:
    QByteArray m_name; // for QStringDecoder
    unsigned m_codePage = 0;
};

// The Windows code page an encoding name stands for, whatever the case and punctuation
// ("ks_c_5601-1987" and "windows-949" are both 949), or 0 for a name that is not one.
unsigned codePageForName(QByteArrayView name);
