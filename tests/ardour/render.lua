-- The session of tests/ardour/render, made by Ardour's headless Lua tool (ardour7-lua):
-- a session at the rate asked for with one stereo track, the plug-in at the top of the
-- track with its program or preset and parameters, saved; then IN placed on the track as a
-- region. Ardour's Lua offers no import without its editor, so the sources and the region
-- are written into the saved session file the way Ardour writes a file that it embeds
-- rather than copies: the session reads IN itself, one source for each of its channels.
-- ardour7-export then renders the session (the render script runs it).
--
-- The session is made, saved and closed once: loading a second session in the same process
-- leaves Ardour 7.3 waiting forever for its process threads when that one closes.
-- Everything comes in through the environment (KIV_*), set by the render script.

local env = os.getenv

local function need(name)
  local value = env(name)
  if value == nil or value == "" then error(name .. " is not set") end
  return value
end

local dir, name = need("KIV_SESSION_DIR"), need("KIV_SESSION_NAME")
local rate = math.tointeger(tonumber(need("KIV_RATE")))
local frames = math.tointeger(tonumber(need("KIV_FRAMES")))
local input = need("KIV_IN")
local kind, id = need("KIV_KIND"), need("KIV_PLUGIN")

-- The plug-in that the render script asked for, as Ardour knows it.
local function new_plugin(session)
  if kind == "lv2" then
    return ARDOUR.LuaAPI.new_plugin(session, id, ARDOUR.PluginType.LV2, "")
  end
  local types = { vst2 = ARDOUR.PluginType.LXVST, vst3 = ARDOUR.PluginType.VST3 }
  -- A VST 2 plug-in's path is its library, a VST 3 plug-in's the module in its bundle.
  local function ours(path)
    return path == id or (kind == "vst3" and path:sub(1, #id + 1) == id .. "/")
  end
  for info in ARDOUR.LuaAPI.list_plugins():iter() do
    if info.type == types[kind] and ours(info.path) then
      return ARDOUR.LuaAPI.new_plugin(session, info.unique_id, info.type, "")
    end
  end
  error("Ardour's scan did not find the plug-in " .. id)
end

local function add_plugin(session, track)
  local processor = new_plugin(session)
  assert(processor and not processor:isnil(), "Ardour could not instantiate " .. id)
  assert(track:add_processor_by_index(processor, 0, nil, true) == 0, "Ardour could not insert " .. id)
  local insert = processor:to_insert()
  local plugin = insert:plugin(0)
  -- One instance takes the track's two channels as they are.
  assert(insert:get_count() == 1, "Ardour runs the plug-in as more than one instance")

  local preset = env("KIV_PRESET") or ""
  local program = env("KIV_PROGRAM") or ""
  if program ~= "" then
    -- Ardour names a VST 2 plug-in's own programs VST:<id>:<four digits>, a VST 3
    -- plug-in's VST3-P:<id>:<four digits>.
    local scheme = ({ vst2 = "VST:%s:%04d", vst3 = "VST3-P:%s:%04d" })[kind]
    assert(scheme, "--program is for VST 2 and VST 3 plug-ins; give an LV2 preset with --preset URI")
    preset = string.format(scheme, plugin:unique_id(), math.tointeger(tonumber(program)))
  end
  if preset ~= "" then
    local record = plugin:preset_by_uri(preset)
    assert(record and record.valid, "the plug-in has no program or preset " .. preset)
    assert(plugin:load_preset(record), "Ardour could not load " .. preset)
  end

  -- INDEX counts the plug-in's control inputs in order (a VST's parameters; an LV2
  -- plug-in's control input ports), where Ardour counts its controls, outputs too.
  local inputs = {}
  for n = 0, plugin:parameter_count() - 1 do
    local port = plugin:nth_parameter(n, true)
    if plugin:parameter_is_control(port) and plugin:parameter_is_input(port) then
      inputs[#inputs + 1] = n
    end
  end
  for index, value in (env("KIV_SETS") or ""):gmatch("(%d+)=(%S+)") do
    local n = inputs[tonumber(index) + 1]
    assert(n, "the plug-in has no parameter " .. index)
    assert(ARDOUR.LuaAPI.set_processor_param(processor, n, tonumber(value)),
      "Ardour refused parameter " .. index .. " = " .. value .. " (outside the range it allows)")
  end

  -- Ardour hands some changes to the plug-in in its process cycle: let a few cycles run
  -- before the state is saved.
  ARDOUR.LuaAPI.wait_for_process_callback(8, 10000)
  for i, n in ipairs(inputs) do
    print(string.format("parameter %d = %.9g", i - 1, ARDOUR.LuaAPI.get_processor_param(processor, n)))
  end
  -- The region starts at the session's start; a plug-in latency would move the output by
  -- as much, which the render does not undo.
  assert(processor:signal_latency() == 0, "the plug-in reports a latency")
end

local function make_session()
  local session = create_session(dir, name, rate)
  assert(session, "Ardour could not create the session")
  -- Nothing between the file and the plug-in but the track's own processors at unity:
  -- no region fades, no declick at transport start and stop or on monitoring changes.
  session:cfg():set_use_region_fades(false)
  session:cfg():set_use_transport_fades(false)
  session:cfg():set_use_monitor_fades(false)
  local tracks = session:new_audio_track(2, 2, nil, 1, "render", -1, ARDOUR.TrackMode.Normal, false, false)
  assert(tracks:size() == 1, "Ardour could not add the track")
  local track = tracks:front()
  -- A bypassed panner hands its inputs to its outputs one to one, whatever its law.
  track:panner_shell():set_bypassed(true)
  -- The track plays what is on disk into the master bus, channel to channel, and the export
  -- takes the master bus. Ardour would make such connections in a thread of its own, which
  -- may not have run before the session is saved: they are off in its configuration, and
  -- made here.
  track:monitoring_control():set_value(ARDOUR.MonitorChoice.MonitorDisk, PBD.GroupControlDisposition.NoGroup)
  track:input():disconnect_all(nil)
  track:output():disconnect_all(nil)
  local outputs, master = track:output(), session:master_out():input()
  for channel = 0, 1 do
    assert(outputs:connect(outputs:audio(channel), master:audio(channel):name(), nil) == 0,
      "Ardour could not connect the track to the master bus")
  end
  for channel = 0, 1 do
    local port = outputs:audio(channel)
    assert(port:connected_to(master:audio(channel):name())
      and not port:connected_to(master:audio(1 - channel):name()),
      "the track's outputs do not feed the master bus channel to channel")
  end

  add_plugin(session, track)
  -- Positions and lengths as the session file writes them (superclock ticks).
  local length = Temporal.timepos_t(frames):str()
  session:save_state("", false, false, false, false, false)
  close_session()
  return length
end

-- IN on the track, from the session's start, and the session range the same: that range is
-- what ardour7-export writes.
local function place_input(length)
  local file = dir .. "/" .. name .. ".ardour"
  local f = assert(io.open(file, "r"))
  local xml = f:read("a")
  f:close()

  local counter = math.tointeger(tonumber(xml:match('<Session [^>]-id%-counter="(%d+)"')))
  local playlist = xml:match('<Playlist id="(%d+)" name="render"')
  assert(counter and playlist, "the session file is not as Ardour 7 writes it")
  local left, right, whole, region, range = counter + 1, counter + 2, counter + 3, counter + 4, counter + 5

  local function attr(text)
    return (text:gsub("&", "&amp;"):gsub('"', "&quot;"):gsub("<", "&lt;"):gsub(">", "&gt;"))
  end
  -- Ardour finds an embedded file by its name in the session's audio search path, which it
  -- extends with the folder of the origin.
  local function source(source_id, channel)
    return string.format('<Source name="%s" type="audio" flags="" id="%d" natural-position="a0" '
      .. 'channel="%d" origin="%s" gain="1"/>', attr(input), source_id, channel, attr(input))
  end
  -- Fades off, envelope off, unity scale: the region hands the file's samples on as read.
  local function audio_region(region_id, region_name, whole_file)
    return string.format('<Region name="%s" muted="0" opaque="1" locked="0" video-locked="0" '
      .. 'automatic="%d" whole-file="%d" import="0" external="0" sync-marked="0" left-of-split="0" '
      .. 'right-of-split="0" hidden="0" position-locked="0" valid-transients="0" start="a0" '
      .. 'length="%s@a0" sync-position="a0" ancestral-start="a0" ancestral-length="a0@a0" '
      .. 'stretch="1" shift="1" layering-index="0" tags="" contents="0" envelope-active="0" '
      .. 'default-fade-in="0" default-fade-out="0" fade-in-active="0" fade-out-active="0" '
      .. 'scale-amplitude="1" id="%d" type="audio" first-edit="nothing" source-0="%d" '
      .. 'source-1="%d" master-source-0="%d" master-source-1="%d" channels="2"/>',
      region_name, whole_file, whole_file, length, region_id, left, right, left, right)
  end

  local function replace(pattern, replacement)
    local count
    xml, count = xml:gsub(pattern, replacement, 1)
    assert(count == 1, "the session file has no " .. pattern)
  end
  -- A mono file feeds both of the track's channels.
  local second_channel = need("KIV_CHANNELS") == "2" and 1 or 0
  replace('id%-counter="%d+"', function() return 'id-counter="' .. (counter + 10) .. '"' end)
  replace("<Sources/>", function()
    return "<Sources>" .. source(left, 0) .. source(right, second_channel) .. "</Sources>"
  end)
  replace("<Regions/>", function() return "<Regions>" .. audio_region(whole, "input", 1) .. "</Regions>" end)
  replace("<Locations/>", function()
    return string.format('<Locations><Location id="%d" name="session" start="a0" end="%s" '
      .. 'flags="IsSessionRange" locked="0" timestamp="0" cue="0"/></Locations>', range, length)
  end)
  replace('(<Playlist id="' .. playlist .. '" name="render"[^>]-)/>', function(head)
    return head .. ">" .. audio_region(region, "input.1", 0) .. "</Playlist>"
  end)

  f = assert(io.open(file .. ".new", "w"))
  f:write(xml)
  f:close()
  assert(os.rename(file .. ".new", file))
end

local ok, message = pcall(function()
  AudioEngine:set_backend("None (Dummy)", "", "")
  place_input(make_session())
end)
if not ok then
  io.stderr:write("render: ", tostring(message), "\n")
  os.exit(1)
end
