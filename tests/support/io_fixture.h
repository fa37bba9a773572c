// SPDX-License-Identifier: GPL-3.0-or-later
// Shared pieces of the file tests: a temporary folder, raw file access and
// a few pictures.
#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/model/record.h"

using Bytes = std::vector<uint8_t>;

inline Bytes ReadAll(const std::string& path)
{
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray a = f.readAll();
    return Bytes(a.begin(), a.end());
}

inline void WriteAll(const std::string& path, const Bytes& bytes)
{
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size())),
              static_cast<qint64>(bytes.size()));
}

// The error box of a failed open or save names the file first.
inline std::string AboutFile(const std::string& path, const std::string& error)
{
    return "Datoteka " + path + ": " + error;
}

inline Bytes AsBytes(const RecordBytes& r) { return Bytes(r.begin(), r.end()); }

// Bytes that differ from position to position, so a shifted copy shows.
inline Bytes Pattern(std::size_t size, uint8_t seed)
{
    Bytes b(size);
    for (std::size_t i = 0; i < size; ++i) b[i] = static_cast<uint8_t>(seed + i * 7 + i / 251);
    return b;
}

// Two points joined by one line, as drawn in a fresh picture.
inline TSlika TwoPointPicture()
{
    TSlika p;
    p.PointCount = 2;
    p.X[1] = 10;
    p.Y[1] = 20;
    p.X[2] = 110;
    p.Y[2] = 70;
    p.Z[2] = -30;
    p.LineCount = 1;
    p.Lines[1] = {1, 2};
    return p;
}

class TempFolder : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    std::string Path(const std::string& name) const
    {
        return dir_.filePath(QString::fromStdString(name)).toStdString();
    }
    std::string Folder() const { return dir_.path().toStdString(); }

    // Names in the folder, to see that no temporary file stays behind.
    std::vector<std::string> Listing(const std::string& sub = {}) const
    {
        QDir d(QString::fromStdString(sub.empty() ? Folder() : Path(sub)));
        std::vector<std::string> names;
        for (const QString& n : d.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            names.push_back(n.toStdString());
        return names;
    }

    QTemporaryDir dir_;
};
