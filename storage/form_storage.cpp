/*
 * Binds one settings-file section to a window through its show, close-query and destroy handlers.
 * AttachToWindow resolves the stored items, then swaps in handlers that do this storage's work and
 * call the handlers they replaced: after this storage's work on show and destroy, before it on
 * close-query. Show restores the section, an allowed close saves it, and destroy saves again only
 * while saved is unset. TFormStorage extends the contents with one key per resolved
 * "Component.Property" item, and every failure goes to the reporter so the wrapped handlers still
 * run.
 */
#include "storage/form_storage.h"

#include <stdexcept>
#include <unordered_map>
#include <utility>

#include "storage/stored_value.h"
#include "storage/window_placement.h"
#include "values/ascii.h"

namespace quilvern {
namespace {

constexpr std::string_view kVersionKey = "FormVersion";

std::string Lowered(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        c = AsciiLower(c);
    return lower;
}

}  // namespace

TFormPlacement::~TFormPlacement() {
    DetachFromWindow();
}

void TFormPlacement::AttachToWindow(FormEvents& events,
                                    const std::vector<StoredComponent>& components,
                                    WindowHost* window, ErrorReporter report) {
    // All checks and ResolveStoredItems come before any member changes, so a throw leaves the
    // storage detached and the window's handlers untouched.
    if (events_ != nullptr)
        throw std::logic_error("settings storage attached twice");
    if (!report)
        throw std::invalid_argument("settings storage needs an error reporter");
    ResolveStoredItems(components);
    events_ = &events;
    window_ = window;
    report_ = std::move(report);
    keptShow_ = std::exchange(events.onShow, [this] { FormShow(); });
    keptCloseQuery_ =
        std::exchange(events.onCloseQuery, [this](bool& canClose) { FormCloseQuery(canClose); });
    keptDestroy_ = std::exchange(events.onDestroy, [this] { FormDestroy(); });
}

void TFormPlacement::DetachFromWindow() {
    if (events_ == nullptr)
        return;
    // The kept handlers go back as they were, so detaching out of reverse order would also drop
    // the handlers of storages attached after this one.
    events_->onShow = std::move(keptShow_);
    events_->onCloseQuery = std::move(keptCloseQuery_);
    events_->onDestroy = std::move(keptDestroy_);
    events_ = nullptr;
    window_ = nullptr;
}

void TFormPlacement::FormShow() {
    try {
        RestoreSection();
    } catch (const std::exception& error) {
        Report(error);
    }
    if (keptShow_)
        keptShow_();
}

void TFormPlacement::FormCloseQuery(bool& canClose) {
    // Inner storages save first, so the sections are written in design order.
    if (keptCloseQuery_)
        keptCloseQuery_(canClose);
    // A refused close, or a storage detached meanwhile, saves nothing here; FormDestroy may still
    // save.
    if (!canClose || events_ == nullptr)
        return;
    try {
        SaveSection();
    } catch (const std::exception& error) {
        Report(error);  // the window closes all the same
    }
}

void TFormPlacement::FormDestroy() {
    // Runs when no save reached disk, including a failed, skipped or only gathered one.
    // destroying_ is true only during this save, and SaveContents writes it as the Visible key.
    if (!saved_) {
        destroying_ = true;
        try {
            SaveSection();
        } catch (const std::exception& error) {
            Report(error);
        }
        destroying_ = false;
    }
    if (keptDestroy_)
        keptDestroy_();
}

void TFormPlacement::Report(const std::exception& error) const {
    if (report_)
        report_(error);
}

void TFormPlacement::RestoreSection() {
    RestoreSectionFrom(IniFile(IniFileName));
}

void TFormPlacement::RestoreSectionFrom(const IniFile& file) {
    saved_ = false;
    // A section of an older layout would be misread; it is rewritten at the next save.
    if (file.ReadInteger(IniSection, kVersionKey, 0) >= Version)
        RestoreContents(file);
    // Set even when the version check skipped the contents, so the next save writes the section
    // anew: with Version 2 and a stored FormVersion of 1, nothing is applied but the save rewrites
    // it; with Version 0 a missing key reads 0 and passes.
    restored_ = true;
    if (window_ != nullptr)
        SetMaximizedPosition(*window_);
}

void TFormPlacement::GatherSavesInto(IniFile* file) {
    gathering_ = file;
    gathered_ = false;
}

void TFormPlacement::SaveSection() {
    if (!restored_)
        return;
    if (gathering_ != nullptr) {
        WriteSectionTo(*gathering_);
        gathered_ = true;
        return;
    }
    // A fresh IniFile reads the disk file before writing, so other sections, and keys this storage
    // does not write, are kept.
    IniFile file(IniFileName);
    WriteSectionTo(file);
    file.Flush();
    saved_ = true;
}

void TFormPlacement::WriteSectionTo(IniFile& file) {
    // Before a restore the fields hold their designed values, which must not replace
    // what the file holds.
    if (!restored_)
        return;
    file.WriteInteger(IniSection, kVersionKey, Version);
    SaveContents(file);
}

void TFormPlacement::SaveContents(IniFile& file) {
    // With no options not even Visible is written; TFormStorage still writes its items after this
    // returns.
    if (Options == 0)
        return;
    if (window_ != nullptr)
        WriteWindowKeys(*window_, file, IniSection);
    file.WriteBool(IniSection, "Visible", destroying_);
}

void TFormPlacement::RestoreContents(const IniFile& file) {
    if (Options == 0 || window_ == nullptr)
        return;
    ApplyWindowKeys(*window_, file, IniSection, (Options & fpState) != 0,
                    (Options & fpPosition) != 0);
}

void TFormPlacement::ResolveStoredItems(const std::vector<StoredComponent>&) {}

void TFormStorage::ResolveStoredItems(const std::vector<StoredComponent>& components) {
    // Names match without regard to ASCII case, and of duplicate names the first wins, as
    // try_emplace keeps it; items_ takes copies, so the pointers are used only here.
    std::unordered_map<std::string, const StoredComponent*> byName;
    byName.reserve(components.size());
    for (const StoredComponent& component : components) {
        byName.try_emplace(Lowered(component.name), &component);
    }
    items_.clear();
    std::vector<std::string> kept;
    for (std::string& prop : StoredProps) {
        const std::string_view text = prop;
        // Split at the first dot and trim both sides: " Edit1 . Text " gives Edit1 and Text,
        // "a.b.c" gives a and b.c, and "Edit1" or ".Text" is dropped.
        const std::size_t dot = text.find('.');
        if (dot == std::string_view::npos)
            continue;
        const std::string_view name = TrimBlanks(text.substr(0, dot));
        const std::string_view property = TrimBlanks(text.substr(dot + 1));
        if (name.empty() || property.empty())
            continue;
        const auto found = byName.find(Lowered(name));
        if (found == byName.end())
            continue;
        items_.push_back({*found->second, std::string(property)});
        kept.push_back(std::move(prop));
    }
    // StoredProps keeps only the texts that resolved, in order, so it matches items_ one to one.
    StoredProps = std::move(kept);
}

void TFormStorage::RestoreContents(const IniFile& file) {
    TFormPlacement::RestoreContents(file);
    // restored is set before the items are assigned, so a save called while they are being
    // assigned is not skipped.
    MarkRestored();
    try {
        RestoreStoredItems(file);
    } catch (...) {
        // One field that will not take its value must not cost the user the others.
    }
}

void TFormStorage::RestoreStoredItems(const IniFile& file) {
    for (const Item& item : items_) {
        try {
            const auto property = FindStoredProperty(item.component, item.property);
            if (!property)
                continue;
            // The field's current text is the default, so a missing key assigns the field its own
            // value again.
            const std::string def = StoredValueText(item.component, *property);
            const std::string text =
                file.ReadString(IniSection, StoredKey(item.component, *property), def);
            AssignStoredValue(item.component, *property, TrimControls(text));
        } catch (...) {
            // Change handlers run inside the assignment; whatever they throw stays with
            // this one item.
        }
    }
}

void TFormStorage::SaveContents(IniFile& file) {
    TFormPlacement::SaveContents(file);
    SaveStoredItems(file);
}

void TFormStorage::SaveStoredItems(IniFile& file) {
    for (const Item& item : items_) {
        const auto property = FindStoredProperty(item.component, item.property);
        if (!property)
            continue;
        const std::string text = StoredValueText(item.component, *property);
        // The quote rule, so that a text in quotes keeps them.
        file.WriteString(IniSection, StoredKey(item.component, *property),
                         QuoteStoredText(TrimControls(text)));
    }
}

}  // namespace quilvern
