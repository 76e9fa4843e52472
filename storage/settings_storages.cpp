/*
 * Binds the seven storages to one settings file and makes their saves reach it in a single write.
 * AttachToWindow attaches them, then wraps the window's close-query and destroy handlers so each
 * kept handler runs inside SaveOnce; DetachFromWindow undoes both in reverse. SaveOnce points
 * every storage at one shared IniFile, flushes it once, and only then marks the storages that
 * gathered as saved.
 */
#include "storage/settings_storages.h"

#include <algorithm>
#include <utility>

#include "storage/ini_file.h"

namespace quilvern {

SettingsStorages::SettingsStorages(const std::string& iniFileName,
                                   const std::vector<StoredSection>& sections)
    : iniFileName_(iniFileName) {
    const auto storages = InDesignOrder();
    // sections is indexed up to 6 unchecked, so it must hold at least seven entries, in design
    // order.
    for (std::size_t i = 0; i < storages.size(); ++i) {
        TFormStorage& storage = *storages[i];
        storage.IniFileName = iniFileName;
        storage.IniSection = sections[i].name;
        storage.StoredProps = sections[i].items;
        if (sections[i].keepsWindowPlacement)
            storage.Options = fpState | fpPosition;
    }
}

SettingsStorages::~SettingsStorages() {
    DetachFromWindow();
}

std::array<TFormStorage*, kStorageCount> SettingsStorages::InDesignOrder() {
    return {&IniMain, &IniName, &IniPrice, &IniQuantity, &IniTotal, &IniTransfer, &IniSettings};
}

void SettingsStorages::AttachToWindow(FormEvents& events,
                                      const std::vector<StoredComponent>& components,
                                      WindowHost* window, const ErrorReporter& report) {
    report_ = report;
    for (TFormStorage* storage : InDesignOrder()) {
        storage->AttachToWindow(events, components, window, report);
    }
    events_ = &events;
    // Wrapping after the storages attach makes these the outermost handlers, so gathering is on
    // before any kept handler runs; the lambdas capture this, which the destructor's
    // DetachFromWindow covers.
    keptCloseQuery_ = std::exchange(events.onCloseQuery, [this](bool& canClose) {
        SaveOnce([this, &canClose] { keptCloseQuery_(canClose); });
    });
    keptDestroy_ = std::exchange(events.onDestroy, [this] { SaveOnce(keptDestroy_); });
}

void SettingsStorages::DetachFromWindow() {
    if (events_ != nullptr) {
        events_->onCloseQuery = std::move(keptCloseQuery_);
        events_->onDestroy = std::move(keptDestroy_);
        events_ = nullptr;
    }
    const auto storages = InDesignOrder();
    // Reverse order undoes the last attachment first, ending with Main.
    for (auto storage = storages.rbegin(); storage != storages.rend(); ++storage) {
        (*storage)->DetachFromWindow();
    }
}

std::string SettingsStorages::SnapshotText() {
    IniFile file;
    for (TFormStorage* storage : InDesignOrder())
        storage->WriteSectionTo(file);
    return file.Text();
}

void SettingsStorages::RestoreFromText(std::string settings) {
    const IniFile file(IniFile::kFromText, std::move(settings));
    const auto storages = InDesignOrder();
    for (auto storage = storages.rbegin(); storage != storages.rend(); ++storage) {
        // Each storage is tried on its own, so one bad section is reported and the rest still
        // restore; before AttachToWindow report_ is empty and failures go unreported.
        try {
            (*storage)->RestoreSectionFrom(file);
        } catch (const std::exception& error) {
            if (report_)
                report_(error);
        }
    }
}

void SettingsStorages::SaveOnce(const std::function<void()>& saves) {
    IniFile file(iniFileName_);
    const auto storages = InDesignOrder();
    for (TFormStorage* storage : storages)
        storage->GatherSavesInto(&file);
    try {
        // If the kept handler throws, gathering is switched off for every storage, nothing is
        // written, and the exception passes on.
        saves();
    } catch (...) {
        for (TFormStorage* storage : storages)
            storage->GatherSavesInto(nullptr);
        throw;
    }
    std::vector<TFormStorage*> gathered;
    for (TFormStorage* storage : storages) {
        if (storage->Gathered())
            gathered.push_back(storage);
        storage->GatherSavesInto(nullptr);
    }
    // Nothing gathered means no BeforeFileWrite, no write and no OnFileWritten.
    if (gathered.empty())
        return;
    // A throw from BeforeFileWrite also skips the flush.
    try {
        if (BeforeFileWrite)
            BeforeFileWrite(file.Text());
        file.Flush();
    } catch (const std::exception& error) {
        // One report per gathered storage: three that gathered mean three reports of the same
        // error, and none is marked saved.
        for (std::size_t i = 0; i < gathered.size(); ++i) {
            if (report_)
                report_(error);
        }
        return;
    }
    for (TFormStorage* storage : gathered)
        storage->MarkSaved();
    OnFileWritten.Raise();
}

bool SettingsStorages::AllSaved() {
    const auto storages = InDesignOrder();
    return std::all_of(storages.begin(), storages.end(),
                       [](const TFormStorage* storage) { return storage->Saved(); });
}

}  // namespace quilvern
