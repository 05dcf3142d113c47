#pragma once

#include "platform/ui/IniFiles.h"
#include "render/uAffichage.h"

#include <span>
#include <string>
#include <type_traits>
#include <variant>

// A setting kept as a real but stored as an integer: the value times Scale, rounded.
template <class TRecord> struct TRealSetting
{
    double TRecord::*Field;
    int Scale;
};

// A setting that holds a file's path, kept as the file system's bytes (TMemIniFile::WritePath).
template <class TRecord> struct TPathSetting
{
    std::string TRecord::*Field;
};

// One key of a settings section and the field of TRecord it fills. A font field stands for the five
// keys name + "_Name", "_Size", "_Bold", "_Italic" and "_Col".
template <class TRecord> struct TSettingKey
{
    const char* Name;
    std::variant<int TRecord::*, bool TRecord::*, std::string TRecord::*, TRealSetting<TRecord>,
                 TMyFont TRecord::*, TPathSetting<TRecord>>
        Field;
};

// The nearest integer, halves to the even neighbour, held within the range of int.
int RoundSetting(double value);

namespace settingkeys_detail {
template <class... Ts> struct TOverload : Ts...
{
    using Ts::operator()...;
};
template <class... Ts> TOverload(Ts...) -> TOverload<Ts...>;
} // namespace settingkeys_detail

// Reads each key into its field; a missing key leaves the field as it is, so the record's values on
// entry are the defaults.
template <class TRecord>
void ReadSettingKeys(const TMemIniFile& ini, std::string_view section,
                     std::type_identity_t<std::span<const TSettingKey<TRecord>>> keys, TRecord& record)
{
    using settingkeys_detail::TOverload;
    for (const TSettingKey<TRecord>& key : keys) {
        const std::string name = key.Name;
        std::visit(
            TOverload{[&](int TRecord::*f) { record.*f = ini.ReadInteger(section, name, record.*f); },
                      [&](bool TRecord::*f) { record.*f = ini.ReadBool(section, name, record.*f); },
                      [&](std::string TRecord::*f) { record.*f = ini.ReadString(section, name, record.*f); },
                      [&](TPathSetting<TRecord> f) {
                          record.*f.Field = ini.ReadPath(section, name, record.*f.Field);
                      },
                      [&](TRealSetting<TRecord> f) {
                          const int stored = RoundSetting(record.*f.Field * f.Scale);
                          record.*f.Field = double(ini.ReadInteger(section, name, stored)) / f.Scale;
                      },
                      [&](TMyFont TRecord::*f) {
                          TMyFont& font = record.*f;
                          font.Name = ini.ReadString(section, name + "_Name", font.Name);
                          font.Size = ini.ReadInteger(section, name + "_Size", font.Size);
                          font.Bold = ini.ReadBool(section, name + "_Bold", font.Bold);
                          font.Italic = ini.ReadBool(section, name + "_Italic", font.Italic);
                          font.Col = ini.ReadInteger(section, name + "_Col", font.Col);
                      }},
            key.Field);
    }
}

template <class TRecord>
void WriteSettingKeys(TMemIniFile& ini, std::string_view section,
                      std::type_identity_t<std::span<const TSettingKey<TRecord>>> keys, const TRecord& record)
{
    using settingkeys_detail::TOverload;
    for (const TSettingKey<TRecord>& key : keys) {
        const std::string name = key.Name;
        std::visit(TOverload{[&](int TRecord::*f) { ini.WriteInteger(section, name, record.*f); },
                             [&](bool TRecord::*f) { ini.WriteBool(section, name, record.*f); },
                             [&](std::string TRecord::*f) { ini.WriteString(section, name, record.*f); },
                             [&](TPathSetting<TRecord> f) { ini.WritePath(section, name, record.*f.Field); },
                             [&](TRealSetting<TRecord> f) {
                                 ini.WriteInteger(section, name, RoundSetting(record.*f.Field * f.Scale));
                             },
                             [&](TMyFont TRecord::*f) {
                                 const TMyFont& font = record.*f;
                                 ini.WriteString(section, name + "_Name", font.Name);
                                 ini.WriteInteger(section, name + "_Size", font.Size);
                                 ini.WriteBool(section, name + "_Bold", font.Bold);
                                 ini.WriteBool(section, name + "_Italic", font.Italic);
                                 ini.WriteInteger(section, name + "_Col", font.Col);
                             }},
                   key.Field);
    }
}

// Calls visit(name, font) for each font field of the keys, in key order.
template <class TRecord, class TVisit>
void ForEachFontSetting(std::type_identity_t<std::span<const TSettingKey<TRecord>>> keys, TRecord& record,
                        TVisit visit)
{
    for (const TSettingKey<TRecord>& key : keys)
        if (auto* font = std::get_if<TMyFont TRecord::*>(&key.Field))
            visit(std::string(key.Name), record.**font);
}
