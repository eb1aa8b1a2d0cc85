#pragma once

#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

class ApiClient;
class CardSale;
class CartProvider;
class CheckoutService;
class Clock;
class DeviceInfo;
class Endpoints;
class ImageCache;
class KioskSettings;
class LeftMenuSelectedProvider;
class MenuProdiver;
class MyOrderProvider;
class NetworkInterfaces;
class ProcessExit;
class ReceiptPrinter;
class SelectItemProvider;
class SettingsProvider;
class TouchKeyboard;
class TranslationService;
class UnbookedJournal;
class UserNotifier;
struct KioskServices;
struct PrinterSources;

namespace KioskParts {

// The bundle's parts by type, in the order of its members.
using List =
    std::tuple<Clock&, KioskSettings&, const Endpoints&, ApiClient&, TranslationService&,
               UserNotifier&, SettingsProvider&, MyOrderProvider&, LeftMenuSelectedProvider&,
               MenuProdiver&, SelectItemProvider&, CartProvider&, ReceiptPrinter&, CheckoutService&,
               CardSale&, ImageCache&, UnbookedJournal&, const DeviceInfo&, TouchKeyboard&,
               ProcessExit&, const NetworkInterfaces&, const PrinterSources&>;

// The bundle's parts that can be handed out as a T&: of type T, or of T's type without const
// when T is const (a part held to be read only goes to readers only).
template <class T, class = List>
struct Find;
template <class T, class... Parts>
struct Find<T, std::tuple<Parts...>> {
  template <class Part>
  static constexpr bool sameType =
      std::is_same_v<std::remove_cvref_t<Part>, std::remove_const_t<T>>;
  template <class Part>
  static constexpr bool fits = sameType<Part> && (std::is_const_v<T> ||
                                                  !std::is_const_v<std::remove_reference_t<Part>>);
  static constexpr std::size_t count = (std::size_t{fits<Parts>} + ...);
  // The first that fits.
  static constexpr std::size_t index() {
    constexpr bool matches[] = {fits<Parts>...};
    std::size_t i = 0;
    while (i < sizeof...(Parts) && !matches[i]) ++i;
    return i;
  }
  // Whether the bundle holds a part of T's type at all.
  static constexpr bool named = (sameType<Parts> || ...);
};
template <class T>
concept Part = Find<T>::count == 1;

struct Pick;
template <class P, std::size_t... I>
constexpr bool fillsWith(std::index_sequence<I...>) {
  return requires(Pick pick) { P{(void(I), pick)...}; };
}
// The count of members of aggregate P when each is a part or an aggregate of parts; 0 otherwise.
inline constexpr std::size_t kMaxMembers = 32;
template <class P, std::size_t N = 1>
constexpr std::size_t memberCount() {
  if constexpr (N > kMaxMembers)
    return 0;
  else if constexpr (fillsWith<P>(std::make_index_sequence<N>()))
    return N;
  else
    return memberCount<P, N + 1>();
}
// A screen's parts: an aggregate of references to the bundle's parts and of the parts of the
// screens it opens.
template <class P>
concept Complete = requires {
  sizeof(P);
};
template <class P>
concept Parts = !Find<P>::named && std::is_class_v<P> && Complete<P> && std::is_aggregate_v<P> &&
                memberCount<P>() > 0;

// One member of a screen's parts, filled from the bundle by its type.
struct Pick {
  const KioskServices& from;
  template <Part T>
  operator T&() const;
  template <Parts T>
  operator T() const;
};

}  // namespace KioskParts

// The services and shared state objects of one kiosk that the screens use, as the composition
// root holds them for the route tables. Each outlives every screen. A screen names the parts it
// uses in its constructor; an aggregate of them (its Parts) is picked from the bundle by the
// types of its members.
struct KioskServices {
  Clock& clock;
  // The settings table and the addresses formed from it.
  KioskSettings& kioskSettings;
  const Endpoints& endpoints;
  ApiClient& api;
  TranslationService& translations;
  UserNotifier& notifier;
  SettingsProvider& settings;
  MyOrderProvider& myOrder;
  LeftMenuSelectedProvider& leftMenuSelected;
  MenuProdiver& menu;
  SelectItemProvider& selectItem;
  CartProvider& cart;
  ReceiptPrinter& printer;
  CheckoutService& checkout;
  CardSale& cardSale;
  ImageCache& images;
  UnbookedJournal& journal;
  // The machine's parts the screens use.
  const DeviceInfo& device;
  TouchKeyboard& keyboard;
  ProcessExit& processExit;
  const NetworkInterfaces& interfaces;
  // The settings pages' printer lists.
  const PrinterSources& printerSources;

  KioskParts::List all() const {
    return {clock,    kioskSettings, endpoints,        api,           translations, notifier,
            settings, myOrder,       leftMenuSelected, menu,          selectItem,   cart,
            printer,  checkout,      cardSale,         images,        journal,      device,
            keyboard, processExit,   interfaces,       printerSources};
  }
  // The part of type T.
  template <KioskParts::Part T>
  T& part() const {
    return std::get<KioskParts::Find<T>::index()>(all());
  }
  // The parts an aggregate names.
  template <KioskParts::Parts P>
  operator P() const {
    return pick<P>(std::make_index_sequence<KioskParts::memberCount<P>()>());
  }

 private:
  template <class P, std::size_t... I>
  P pick(std::index_sequence<I...>) const {
    return P{(void(I), KioskParts::Pick{*this})...};
  }
};

namespace KioskParts {
template <Part T>
Pick::operator T&() const {
  return from.part<T>();
}
template <Parts T>
Pick::operator T() const {
  return from;
}
}  // namespace KioskParts
