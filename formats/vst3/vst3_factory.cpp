/*
 * Describes the module's single class to the host and makes components of it. The class's identity
 * is read once from a temporary effect, then serves both the records the host lists and the class
 * id createInstance compares. The host's context lives outside the factory object, where the
 * editor view can reach it to look for a run loop. Module entries are counted so that each exit is
 * matched to an earlier entry.
 */
#include "formats/vst3/vst3_factory.h"

#include <cstring>
#include <new>

#include "formats/adapter/effect_instance.h"
#include "formats/adapter/plugin_identity.h"
#include "formats/vst3/vst3_class_id.h"
#include "formats/vst3/vst3_component.h"
#include "formats/vst3/vst3_references.h"
#include "vst3/vst3_text.h"

using namespace vst3;

namespace {

// Holds one reference to the context while it is set; setHostContext swaps it.
std::atomic<FUnknown*> hostContext{nullptr};
std::atomic<int> moduleEntries{0};

// The sub-categories hosts sort the plug-in under; an analyser is an insert like any other.
const char* subCategoriesOf(const Plugin& plugin) {
    return plugin.description->kind == PluginKind::analyser ? "Fx|Analyzer" : "Fx|Spatial";
}

}  // namespace

FUnknown* vst3FactoryHostContext() {
    // The pointer is lent without a reference of its own: a caller that keeps it must add one.
    return hostContext.load();
}

bool enterVst3Module() {
    ++moduleEntries;
    return true;
}

bool leaveVst3Module() {
    // A failed exchange reloads entries, so the zero check runs again on the fresh count. If two
    // threads leave at a count of 1, one takes it to 0 and the other then reads 0 and returns
    // false; the count never goes negative.
    int entries = moduleEntries.load();
    do {
        if (entries <= 0) return false;
    } while (!moduleEntries.compare_exchange_weak(entries, entries - 1));
    return true;
}

IPluginFactory* Vst3Factory::handOut() {
    // The reference added here belongs to the caller.
    addRef();
    return this;
}

tresult Vst3Factory::queryInterface(const TUID iid, void** obj) {
    if (!obj) return kInvalidArgument;
    if (sameUid(iid, FUnknown::iid) || sameUid(iid, IPluginFactory::iid) ||
        sameUid(iid, IPluginFactory2::iid) || sameUid(iid, IPluginFactory3::iid)) {
        *obj = static_cast<IPluginFactory3*>(this);
        addRef();
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

uint32 Vst3Factory::addRef() {
    return addReference(references);
}

uint32 Vst3Factory::release() {
    const uint32 left = dropReference(references);
    // The factory does not delete itself at zero; it only gives up the host's context.
    if (left == 0) setHostContext(nullptr);
    return left;
}

const Vst3Factory::Identity& Vst3Factory::identity() {
    // Making an effect is needed to learn its names, so it happens on the first call only, and
    // threads arriving meanwhile wait for the result. If the effect cannot be made, the
    // description's names and version 0 stand.
    std::call_once(identified, [this] {
        EffectInstance effect(plugin, 44100.0, 1024);
        char text[256] = "";
        known.name = plugin.description->effectName;
        known.vendor = plugin.description->vendor;
        known.version = "0";
        if (effect.made()) {
            effect.effectName(text);
            known.name = text;
            effect.vendor(text);
            known.vendor = text;
            known.version = std::to_string(effect.vendorVersion());
        }
        // Computed last because the id takes the final name, which the effect may have replaced.
        known.classId = vst3ClassId(plugin.description->uniqueID, known.name.c_str());
    });
    return known;
}

tresult Vst3Factory::getFactoryInfo(PFactoryInfo* info) {
    if (!info) return kInvalidArgument;
    std::memset(info, 0, sizeof *info);
    copyText(info->vendor, identity().vendor.c_str());
    copyText(info->url, packHomePage);
    copyText(info->email, "");
    info->flags = PFactoryInfo::kUnicode;
    return kResultOk;
}

namespace {

// The class's record, in any of the factory's three forms: the fields all share, and those
// of the two longer forms (one in 8-bit text, one in 16-bit).
template <class Identity, class Info>
void describeClass(const Identity& identity, Info* info) {
    // Clears the whole record, so fields not set afterwards read as zero.
    std::memset(info, 0, sizeof *info);
    std::memcpy(info->cid, identity.classId.bytes, sizeof info->cid);
    info->cardinality = kManyInstances;
    copyText(info->category, kAudioModuleClass);
    copyText(info->name, identity.name.c_str());
}

template <class Identity, class Info>
void describeClassFully(const Identity& identity, const Plugin& plugin, Info* info) {
    // Must come first, since it zeroes the record before filling the shared fields.
    describeClass(identity, info);
    info->classFlags = 0;
    copyText(info->subCategories, subCategoriesOf(plugin));
    copyText(info->vendor, identity.vendor.c_str());
    copyText(info->version, identity.version.c_str());
    copyText(info->sdkVersion, kSdkVersionText);
}

}  // namespace

tresult Vst3Factory::getClassInfo(int32 index, PClassInfo* info) {
    // The factory has one class, so 0 is the only valid index.
    if (index != 0 || !info) return kInvalidArgument;
    describeClass(identity(), info);
    return kResultOk;
}

tresult Vst3Factory::getClassInfo2(int32 index, PClassInfo2* info) {
    if (index != 0 || !info) return kInvalidArgument;
    describeClassFully(identity(), plugin, info);
    return kResultOk;
}

tresult Vst3Factory::getClassInfoUnicode(int32 index, PClassInfoW* info) {
    if (index != 0 || !info) return kInvalidArgument;
    describeClassFully(identity(), plugin, info);
    return kResultOk;
}

tresult Vst3Factory::createInstance(FIDString cid, FIDString iid, void** obj) {
    if (!obj) return kInvalidArgument;
    *obj = nullptr;
    if (!cid || !iid) return kInvalidArgument;
    if (!sameUid(cid, identity().classId)) return kNoInterface;
    Vst3Component* component = new (std::nothrow) Vst3Component(plugin);
    if (!component) return kOutOfMemory;
    // A successful query gives the caller a reference before the construction's is dropped, so the
    // component survives the release. If the interface is refused, that release drops the only
    // reference.
    const tresult result = component->queryInterface(iid, obj);
    component->release();  // the construction's reference: the caller holds its own
    return result;
}

tresult Vst3Factory::setHostContext(FUnknown* context) {
    std::lock_guard<std::mutex> lock(contextLock);
    // Referenced before the old one is released, so setting the same context again cannot drop its
    // last reference: a count of 1 goes to 2 and back to 1. Null clears the context.
    if (context) context->addRef();
    if (FUnknown* previous = hostContext.exchange(context)) previous->release();
    return kResultOk;
}
