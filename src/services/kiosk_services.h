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

// Where the bundle holds a T (or a T to be read only) among its parts; the count of its parts if
// none, or if more than one, is of that type.
template <class T, class = List>
struct Find;
template <class T, class... Parts>
struct Find<T, std::tuple<Parts...>> {
  template <class Part>
  static constexpr bool holds = std::is_same_v<std::remove_cvref_t<Part>, std::remove_const_t<T>> &&
                                (std::is_const_v<T> ||
                                 !std::is_const_v<std::remove_reference_t<Part>>);
  static constexpr std::size_t index() {
    constexpr bool matches[] = {holds<Parts>...};
    std::size_t found = sizeof...(Parts);
    for (std::size_t i = 0; i < sizeof...(Parts); ++i)
      if (matches[i]) found = found == sizeof...(Parts) ? i : sizeof...(Parts) + 1;
    return found;
  }
  // Whether some part of the type exists, to be read only or not.
  static constexpr bool named =
      ((std::is_same_v<std::remove_cvref_t<Parts>, std::remove_const_t<T>>) || ...);
};
template <class T>
concept Part = Find<T>::index()
< std::tuple_size_v<List>;

struct Pick;
template <class P, std::size_t... I>
constexpr bool fillsWith(std::index_sequence<I...>) {
  return requires(Pick pick) { P{(void(I), pick)...}; };
}
// The count of members of aggregate P when each is a part or an aggregate of parts; 0 otherwise.
template <class P, std::size_t N = 1>
constexpr std::size_t memberCount() {
  if constexpr (N > std::tuple_size_v<List> * 2)
    return 0;
  else if constexpr (fillsWith<P>(std::make_index_sequence<N>()))
    return N;
  else
    return memberCount<P, N + 1>();
}
// A screen's parts: an aggregate of references to the bundle's parts and of the parts of the
// screens it opens.
template <class P>
concept Parts =
    !Find<P>::named && std::is_class_v<P> && std::is_aggregate_v<P> && memberCount<P>() > 0;

// One member of a screen's parts, filled from the bundle by its type.
struct Pick {
  const KioskServices& from;
  template <class T>
  requires Part<T>
  operator T&() const;
  template <class T>
  requires Parts<T>
  operator T() const;
};

}  // namespace KioskParts

// The services and shared state objects of one kiosk, as the composition root hands them to the
// screens through the route tables. Each outlives every screen. A screen names the parts it uses
// in its constructor; an aggregate of them is picked from the bundle by the parts' types.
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
  template <class T>
  requires KioskParts::Part<T> T& part() const {
    return std::get<KioskParts::Find<T>::index()>(all());
  }
  // The parts an aggregate names.
  template <class P>
  requires KioskParts::Parts<P>
  operator P() const {
    return [this]<std::size_t... I>(std::index_sequence<I...>) {
      return P{(void(I), KioskParts::Pick{*this})...};
    }
    (std::make_index_sequence<KioskParts::memberCount<P>()>());
  }
};

namespace KioskParts {
template <class T>
requires Part<T> Pick::operator T&() const { return from.part<T>(); }
template <class T>
requires Parts<T> Pick::operator T() const { return from; }
}  // namespace KioskParts
