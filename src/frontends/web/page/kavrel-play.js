"use strict";
// What the player asks of the page rather than of the game, as the native
// game offers it: pause (P), sound (M, remembered in the browser's storage)
// and full screen (F11), three checked items at the end of the game's
// Control menu, and the game controllers read through the Gamepad API as
// the keys they stand for. Pause, sound and full screen are no input of
// the game's, so a recording holds no trace of them; a pad's strokes reach
// the page's own key handling as keyboard events, so a recording holds the
// keys they stand for. `page` is what kavrel-page.js lends:
//   call(name, text, number)  an export of the game, its text answer
//   modalOpen(), menuOpen()   where the player is
//   refreshMenus()            the menus shown again with the checks
//   fitToPage()               the game told the page's size
function KavrelPlayControls(page) {
  const SoundKey = "kavrel.sound";
  // The keys a pad's strokes stand for, as the keyboard delivers them.
  const Keys = {
    Left: { key: "ArrowLeft", keyCode: 37 }, Right: { key: "ArrowRight", keyCode: 39 },
    Up: { key: "ArrowUp", keyCode: 38 }, Down: { key: "ArrowDown", keyCode: 40 },
    Enter: { key: "Enter", keyCode: 13 }, Space: { key: " ", keyCode: 32 },
    Forward: { key: "Tab", keyCode: 9 }, Back: { key: "Tab", keyCode: 9, shiftKey: true },
    Start: { key: "p", keyCode: 80 },
  };

  let texts = null;
  let paused = false;
  let soundOn = storedSound();
  let padsRead = false;
  let padsShown = false;
  const notice = document.createElement("div");
  notice.className = "paused-notice";
  notice.hidden = true;

  // ---- sound ---------------------------------------------------------------

  // On unless the player turned it off; a browser that refuses its storage
  // forgets the choice with the page.
  function storedSound() {
    try {
      return window.localStorage.getItem(SoundKey) !== "off";
    } catch (error) {
      return true;
    }
  }

  function setSound(on) {
    soundOn = on;
    try {
      window.localStorage.setItem(SoundKey, on ? "on" : "off");
    } catch (error) {
      console.warn("kavrel: the sound setting cannot be kept: " + (error && error.name));
    }
    page.refreshMenus();
  }

  // ---- pause -----------------------------------------------------------------

  // The game is held only while it is being played: no modal window up,
  // something for its clock to run, not ended (the game decides).
  function pause(on) {
    if (on === paused || !texts) return;
    if (on && (page.modalOpen() || !Module._kavrel_hold(1))) return;
    if (!on) Module._kavrel_hold(0);
    paused = on;
    notice.hidden = !on;
    page.refreshMenus();
  }

  // ---- full screen -----------------------------------------------------------

  function fullScreen() {
    return document.fullscreenElement !== null && document.fullscreenElement !== undefined;
  }

  function toggleFullScreen() {
    const game = document.getElementById("game");
    const done = fullScreen() ? document.exitFullscreen() : game.requestFullscreen();
    done.catch((error) => console.warn("kavrel: full screen refused: " + error.message));
  }

  // ---- keys and menus ------------------------------------------------------

  // P, M and F11 on the game window, with no modifier, are the player's;
  // paused, every other key of the game waits (the browser's own Ctrl and
  // Meta keys stay the browser's). Whether the key was taken.
  function takeKey(event) {
    if (event.ctrlKey || event.metaKey) return false;
    if (event.altKey || event.shiftKey) return paused;
    const actions = { p: () => pause(!paused), m: () => setSound(!soundOn), F11: toggleFullScreen };
    const action = actions[event.key.length === 1 ? event.key.toLowerCase() : event.key];
    if (!action) return paused;
    if (!event.repeat) action();
    return true;
  }

  function splitCaption(caption) {
    const [text, shortcut] = caption.split("\t");
    return { caption: text, shortcut };
  }

  // The three items, each as the page's menus show one.
  function menuItems() {
    if (!texts) return [];
    const item = (caption, checked, run) => ({
      ...splitCaption(caption),
      run,
      decorate: (button) => button.setAttribute("aria-checked", checked ? "true" : "false"),
    });
    return [
      item(texts.pause, paused, () => pause(!paused)),
      item(texts.sound, soundOn, () => setSound(!soundOn)),
      item(texts.fullScreen, fullScreen(), toggleFullScreen),
    ];
  }

  // ---- game controllers ------------------------------------------------------

  function focusables() {
    const overlays = document.querySelectorAll("#layers > .overlay");
    const layer = overlays.length ? overlays[overlays.length - 1] : document.querySelector("#game .client");
    return [...layer.querySelectorAll("button, input")]
      .filter((element) => !element.disabled && !element.hidden && !element.closest("[hidden]") &&
        !element.classList.contains("close"))
      .sort((a, b) => (Number(a.style.order) || 0) - (Number(b.style.order) || 0));
  }

  function moveFocus(step) {
    const menu = document.querySelector("#game .menubar .items:not([hidden])");
    const list = menu ? [...menu.querySelectorAll("button:not([disabled]):not([hidden])")] : focusables();
    if (!list.length) return;
    const at = list.indexOf(document.activeElement);
    const next = at < 0 ? (step > 0 ? 0 : list.length - 1) : (at + step + list.length) % list.length;
    list[next].focus();
  }

  // What the browser does for a key the page leaves alone: Tab moves the
  // focus (inside the window on top), Space and Enter press the focused
  // button, the arrows move through an open menu.
  function defaultAction(stroke) {
    const focused = document.activeElement;
    switch (stroke) {
      case "Forward": moveFocus(1); break;
      case "Back": moveFocus(-1); break;
      case "Down": if (page.menuOpen()) moveFocus(1); break;
      case "Up": if (page.menuOpen()) moveFocus(-1); break;
      case "Space":
      case "Enter":
        if (focused && focused.tagName === "BUTTON") focused.click();
        break;
    }
  }

  // Each stroke goes to the focused element as the keyboard's key would,
  // through the page's own key handling, and does what the browser does
  // with that key where the page leaves it alone.
  function deliver(stroke) {
    const key = Keys[stroke];
    if (!key) return;
    const target = document.activeElement && document.activeElement !== document.body ? document.activeElement : document;
    const event = new KeyboardEvent("keydown", { ...key, bubbles: true, cancelable: true });
    Object.defineProperty(event, "keyCode", { value: key.keyCode });
    target.dispatchEvent(event);
    if (!event.defaultPrevented) defaultAction(stroke);
  }

  function place() {
    if (page.menuOpen()) return "menu";
    return page.modalOpen() ? "dialog" : "game";
  }

  function onButton() {
    const focused = document.activeElement;
    return focused !== null && focused.matches("button.widget, .msgbox .buttons button");
  }

  // Once an animation frame: the pads as they are now, in the Gamepad API's
  // standard mapping; pads plugged in or pulled out are seen as they come
  // and go.
  function readPads(now) {
    if (!padsShown || !navigator.getGamepads) return;
    const pads = [...navigator.getGamepads()].filter((pad) => pad && pad.connected).map((pad) => ({
      index: pad.index,
      buttons: [...pad.buttons].map((button) => button.pressed),
      axes: [...pad.axes],
    }));
    if (!pads.length && !padsRead) return;
    padsRead = pads.length > 0;
    const state = JSON.stringify({ place: place(), onButton: onButton(), pads });
    for (const stroke of JSON.parse(page.call("kavrel_pads", state, now))) deliver(stroke);
  }

  // ---- start -------------------------------------------------------------

  function start() {
    texts = JSON.parse(page.call("kavrel_play_texts"));
    notice.textContent = texts.paused;
    document.querySelector("#game .client").append(notice);
  }

  // A browser shows the page its pads once one is used; until then there
  // is nothing to read.
  window.addEventListener("gamepadconnected", () => { padsShown = true; });
  window.addEventListener("blur", () => pause(true));
  document.addEventListener("visibilitychange", () => {
    if (document.hidden) pause(true);
  });
  document.addEventListener("fullscreenchange", () => {
    page.refreshMenus();
    page.fitToPage();
  });

  return {
    start,
    takeKey,
    menuItems,
    readPads,
    get paused() { return paused; },
    get soundOn() { return soundOn; },
    get fullScreen() { return fullScreen(); },
  };
}
