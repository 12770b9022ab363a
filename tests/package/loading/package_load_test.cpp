#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "package/kavrontclib_tlb.h"
#include "platform/com/class_registry.h"
#include "platform/ole_server/component.h"
#include "platform/ole_server/ole_server.h"
#include "platform/ole_server/package_entry.h"
#include "platform/ole_server/palette.h"
#include "tests/package/test_dispatch.h"

// The package as a host meets it: a file opened with dlopen, found by its entry points'
// names. This test program does not link the package.
namespace kavron::package_test {
namespace {

using KAVRONTCLib_TLB::CLASS_VPOS;
using KAVRONTCLib_TLB::IID_IVPOS;

// The package, loaded once; a package stays loaded once it has registered.
void* Package() {
  static void* const handle = dlopen(KAVRON_PACKAGE_FILE, RTLD_NOW | RTLD_LOCAL);
  if (!handle) throw std::runtime_error(dlerror());
  return handle;
}

template <class Proc>
Proc Entry(const char* name) {
  void* symbol = dlsym(Package(), name);
  if (!symbol) throw std::runtime_error(std::string("no entry point ") + name);
  return reinterpret_cast<Proc>(symbol);
}

std::span<const std::uint8_t> Resource(const char* name) {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  if (!Entry<ole_server::PackageResourceProc>(ole_server::kPackageResourceSymbol)(name, &data, &size)) return {};
  return {data, size};
}

std::uint32_t Little(std::span<const std::uint8_t> bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
  return value;
}

// The fields of a BITMAPINFOHEADER-based image that say what it is.
struct BitmapInfo {
  std::uint32_t header_size, width, height, planes, bits, compression, colours;
};
BitmapInfo InfoAt(std::span<const std::uint8_t> bytes, std::size_t at) {
  return {Little(bytes, at, 4),      Little(bytes, at + 4, 4),  Little(bytes, at + 8, 4), Little(bytes, at + 12, 2),
          Little(bytes, at + 14, 2), Little(bytes, at + 16, 4), Little(bytes, at + 32, 4)};
}

ole_server::ComponentClass RegisteredTVPOS() {
  Entry<ole_server::PackageRegisterProc>(ole_server::kPackageRegisterSymbol)();
  const std::vector<ole_server::ComponentClass> classes = ole_server::PaletteComponents("Additional");
  if (classes.size() != 1) throw std::runtime_error("expected one class on Additional");
  return classes[0];
}

TEST(PackageLoading, RegisterPutsTVPOSOnThePageAdditional) {
  EXPECT_EQ(RegisteredTVPOS().name, "TVPOS");
  // Registering again replaces the entry instead of adding a second.
  EXPECT_EQ(RegisteredTVPOS().name, "TVPOS");
  EXPECT_TRUE(ole_server::PaletteComponents("Servers").empty());
}

TEST(PackageLoading, PaletteBitmapIsA24By24SixteenColourBmp) {
  const std::span<const std::uint8_t> bmp = RegisteredTVPOS().bitmap;
  ASSERT_GE(bmp.size(), 14u + 40u);
  EXPECT_EQ(bmp[0], 'B');
  EXPECT_EQ(bmp[1], 'M');
  EXPECT_EQ(Little(bmp, 2, 4), bmp.size());
  const BitmapInfo info = InfoAt(bmp, 14);
  EXPECT_EQ(info.header_size, 40u);
  EXPECT_EQ(info.width, 24u);
  EXPECT_EQ(info.height, 24u);
  EXPECT_EQ(info.planes, 1u);
  EXPECT_EQ(info.bits, 4u);
  EXPECT_EQ(info.compression, 0u);
  EXPECT_EQ(info.colours, 16u);
  // Pixels after the 16 palette entries: 24 rows of 12 bytes (two pixels a byte).
  const std::uint32_t pixels = Little(bmp, 10, 4);
  EXPECT_EQ(pixels, 14u + 40u + 16u * 4u);
  EXPECT_EQ(bmp.size() - pixels, 24u * 12u);
  // The same bytes as the package's resource of that name.
  const std::span<const std::uint8_t> resource = Resource("TVPOS");
  EXPECT_EQ(std::vector<std::uint8_t>(resource.begin(), resource.end()),
            std::vector<std::uint8_t>(bmp.begin(), bmp.end()));
}

TEST(PackageLoading, MainIconIsASixteenColourIcon) {
  const std::span<const std::uint8_t> ico = Resource("MAINICON");
  ASSERT_GE(ico.size(), 6u + 16u + 40u);
  EXPECT_EQ(Little(ico, 0, 2), 0u);
  EXPECT_EQ(Little(ico, 2, 2), 1u);  // an icon, not a cursor
  EXPECT_EQ(Little(ico, 4, 2), 1u);  // one image
  EXPECT_EQ(ico[6], 32u);
  EXPECT_EQ(ico[7], 32u);
  const std::uint32_t size = Little(ico, 14, 4), offset = Little(ico, 18, 4);
  EXPECT_EQ(offset + size, ico.size());
  const BitmapInfo info = InfoAt(ico, offset);
  EXPECT_EQ(info.header_size, 40u);
  EXPECT_EQ(info.width, 32u);
  EXPECT_EQ(info.height, 64u);  // colour rows and mask rows
  EXPECT_EQ(info.bits, 4u);
  // Palette, 32 rows of 16 colour bytes, 32 rows of 4 mask bytes.
  EXPECT_EQ(size, 40u + 16u * 4u + 32u * 16u + 32u * 4u);

  EXPECT_TRUE(Resource("NOSUCH").empty());
}

TEST(PackageLoading, ComponentFromThePaletteConnectsOnLoadToTheHostsServer) {
  TestDispatch<com::IDispatch> server(IID_IVPOS, {});
  int created = 0;
  com::ClassRegistration registration(CLASS_VPOS, [&](const com::IID& iid, void** object) {
    ++created;
    return server.QueryInterface(iid, object);
  });
  const ole_server::ComponentClass tvpos = RegisteredTVPOS();
  {
    ole_server::TComponent form(nullptr);
    auto* component = dynamic_cast<ole_server::TOleServer*>(tvpos.create(&form));
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(component->Owner(), &form);
    EXPECT_EQ(component->ServerData().ClassID, CLASS_VPOS);
    EXPECT_EQ(component->ServerData().IntfIID, IID_IVPOS);
    EXPECT_EQ(component->ServerData().EventIID, com::GUID_NULL);
    component->AutoConnect(true);
    component->Loaded();
    EXPECT_EQ(created, 1);
    EXPECT_EQ(server.refs, 2u);
  }
  // The form destroyed its component, which let the server go.
  EXPECT_EQ(server.refs, 1u);
}

TEST(PackageLoading, ComponentBeingDesignedDoesNotConnectOnLoad) {
  int created = 0;
  com::ClassRegistration registration(CLASS_VPOS, [&](const com::IID&, void**) {
    ++created;
    return com::E_FAIL;
  });
  ole_server::TComponent form(nullptr);
  form.SetDesigning(true);
  auto* component = dynamic_cast<ole_server::TOleServer*>(RegisteredTVPOS().create(&form));
  ASSERT_NE(component, nullptr);
  EXPECT_TRUE(component->Designing());
  component->AutoConnect(true);
  component->Loaded();
  EXPECT_EQ(created, 0);
}

}  // namespace
}  // namespace kavron::package_test
