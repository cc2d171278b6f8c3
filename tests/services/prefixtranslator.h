#pragma once
// A stand-in language: every text of one context comes back with a prefix,
// so a test sees which texts follow the language and which stay fixed.

#include <QTranslator>

class PrefixTranslator : public QTranslator
{
public:
    PrefixTranslator(const char* context, const QString& prefix) : m_context(context), m_prefix(prefix) {}
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* = nullptr, int = -1) const override
    {
        if (qstrcmp(context, m_context) != 0)
            return QString();
        return m_prefix + QString::fromUtf8(source);
    }

private:
    const char* m_context;
    QString m_prefix;
};
