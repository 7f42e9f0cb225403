-- The plug-in in Ardour, headless (ardour7-lua, Dummy backend), run by session_test.sh.
--
-- CORVANE_PHASE=create: a 48 kHz session with a stereo track "Main" that records the
-- Dummy backend's swelling sine sweep after three seconds of silence. The plug-in goes on "Main"; the script
-- lists its parameters, meter and programs, checks that Ardour's values equal the
-- plug-in's defaults and which input pins are side chain, loads a factory program, sets
-- three parameters, bounces "Main" through the plug-in and saves the session.
-- CORVANE_PHASE=reload: opens that session in a fresh process, checks that every
-- parameter came back and bounces again.
-- CORVANE_PHASE=sidechain: a session of its own, where Ardour's side-chain routing keys
-- the plug-in from another track while the Dummy backend plays live input.
--
-- The first two phases write WAV files into CORVANE_WORK for session_test.sh to compare with
-- corvane-render, and the values Ardour shows into CORVANE_WORK/<format>-<phase>.values.

local format = assert(os.getenv("CORVANE_FORMAT"))       -- VST3 or LV2
local phase = assert(os.getenv("CORVANE_PHASE"))
local work = assert(os.getenv("CORVANE_WORK"))
local program = "Corvane - Drums"
local settings = { Threshold = 0.3, Ratio = 0.75 }     -- set after the program, normalised
-- A choice set after the program: the LV2 takes its index, the VST3 the normalised value.
local detector = format == "LV2" and 1 or 1 / 3          -- "Peak"
local failures = 0

local function check(ok, what)
	print((ok and "ok:   " or "FAIL: ") .. what)
	if not ok then failures = failures + 1 end
end

-- Ardour 7.3 keeps its own value for each LV2 property control, set only when it writes
-- the property and not saved with the session, and never updates it from the patch:Set
-- messages the plug-in sends (it stores them aside, with a TODO to update the control);
-- JUCE 7.0.5's LV2 wrapper ignores Ardour's patch:Get. Ardour's copies of the LV2 values
-- after insertion, after a program and after reloading are reported, not checked: the
-- bounces show what the plug-in itself holds.
local function check_shown(ok, what)
	if format == "LV2" and not ok then
		print("known (Ardour 7.3 with JUCE 7.0.5's LV2): " .. what)
	else
		check(ok, what)
	end
end

local function wait_for_blocks() ARDOUR.LuaAPI.usleep(300000) end

---------------------------------------------------------------------------------------
-- WAV files, 32-bit float

local function read_wav(path)
	local f = assert(io.open(path, "rb"))
	local d = f:read("a")
	f:close()
	local pos, channels, kind, data = 13, nil, nil, nil
	while pos + 8 <= #d do
		local id, size = string.unpack("<c4I4", d, pos)
		if id == "fmt " then
			kind, channels = string.unpack("<I2I2", d, pos + 8)
		elseif id == "data" then
			data = d:sub(pos + 8, pos + 7 + size)
		end
		pos = pos + 8 + size + (size % 2)
	end
	assert(data and (kind == 3 or kind == 0xFFFE), path .. ": not a float WAV file")
	local frames = #data // (4 * channels)
	local out = {}
	for c = 1, channels do out[c] = {} end
	local i = 1
	for n = 1, frames do
		for c = 1, channels do
			out[c][n] = string.unpack("<f", data, i)
			i = i + 4
		end
	end
	return out
end

local function write_wav(path, chans)
	local frames = #chans[1]
	local body = {}
	for n = 1, frames do
		body[n] = string.pack("<ff", chans[1][n], chans[2][n])
	end
	local data = table.concat(body)
	local f = assert(io.open(path, "wb"))
	f:write("RIFF", string.pack("<I4", 36 + #data), "WAVE",
	        "fmt ", string.pack("<I4I2I2I4I4I2I2", 16, 3, 2, 48000, 48000 * 8, 8, 32),
	        "data", string.pack("<I4", #data), data)
	f:close()
end

-- A region's channels, read from its source files.
local function region_channels(region)
	local chans = {}
	for c = 0, region:to_audioregion():n_channels() - 1 do
		chans[c + 1] = read_wav(region:source(c):to_filesource():path())[1]
	end
	return chans
end

---------------------------------------------------------------------------------------
-- The plug-in's parameters as Ardour shows them: name -> { control, descriptor }

local function parameters_of(insert)
	local result, order = {}, {}
	local automatable = insert:to_automatable()
	for param in automatable:all_automatable_params():iter() do
		local control = automatable:automation_control(param, false)
		local name = control:name()
		-- LV2 properties are named by their URI, which ends in the escaped parameter ID.
		if name:find("^property%-") then
			name = name:gsub("^.*corvane:", ""):gsub("_20", " ")
		end
		if not control:isnil() and name ~= "hidden" then
			result[name] = { control = control, desc = control:desc() }
			order[#order + 1] = name
		end
	end
	return result, order
end

local function describe(name, p)
	local d = p.desc
	local text = string.format("%-17s %9.6f  range %g..%g default %g", name, p.control:get_value(), d.lower, d.upper, d.normal)
	if d.toggled then text = text .. " toggled" end
	if d.enumeration then text = text .. " enumeration" end
	if d.unit ~= nil and d.unit ~= 0 then text = text .. " unit " .. tostring(d.unit) end
	local labels = {}
	local points = p.control:desc().scale_points
	if points ~= nil then
		for label, value in pairs(points:table()) do labels[#labels + 1] = label .. "=" .. value end
	end
	table.sort(labels)
	if #labels > 0 then text = text .. " {" .. table.concat(labels, ", ") .. "}" end
	return text
end

-- The gain reduction meter, a VST3 output parameter. The LV2 declares it readable only
-- (patch:readable), which Ardour 7.3 does not read: it has no control for it.
local function meter_value(insert, parameters)
	if format == "LV2" then
		check(parameters["Gain Reduction"] == nil, "Ardour offers no control that writes the meter")
		return nil
	end
	local plugin = insert:plugin(0)
	for j = 0, plugin:parameter_count() - 1 do
		if plugin:parameter_label(j) == "Gain Reduction" then
			check(not plugin:parameter_is_input(j), "the meter is an output")
			return ARDOUR.LuaAPI.get_plugin_insert_param(insert, j, true)
		end
	end
	return nil
end

local function save_values(parameters, order, path)
	local f = assert(io.open(path, "w"))
	for _, name in ipairs(order) do
		f:write(string.format("%s=%.9g\n", name, parameters[name].control:get_value()))
	end
	f:close()
end

local function load_values(path)
	local values = {}
	for line in io.lines(path) do
		local name, value = line:match("^(.-)=(.*)$")
		values[name] = tonumber(value)
	end
	return values
end

local function first_region(track)
	for region in track:playlist():region_list():iter() do return region end
	return nil
end

-- Bounces the track through everything before its outputs into CORVANE_WORK.
local function bounce(track, source_region, path)
	local from = source_region:position():samples()
	local to = from + source_region:length():samples()
	local result = track:bounce_range(from, to, ARDOUR.InterThreadInfo(), track:main_outs(), false, "bounce")
	assert(not result:isnil(), "bounce failed")
	write_wav(path, region_channels(result))
	print("bounced " .. (to - from) .. " samples to " .. path)
end

-- Ardour's scan result for the plug-in in this format.
local function plugin_info()
	for p in ARDOUR.LuaAPI.list_plugins():iter() do
		if p.name == "Corvane" and ((format == "VST3" and p.type == ARDOUR.PluginType.VST3)
		                            or (format == "LV2" and p.type == ARDOUR.PluginType.LV2)) then
			print(format .. ": found " .. p.name .. " (" .. p.unique_id .. "), category " .. p.category)
			return p
		end
	end
	error(format .. ": Ardour did not find the plug-in")
end

local function new_instance(info)
	local proc = ARDOUR.LuaAPI.new_plugin(Session, info.unique_id, info.type, "")
	assert(not proc:isnil(), "could not instantiate the plug-in")
	return proc
end

---------------------------------------------------------------------------------------

local backend = AudioEngine:set_backend("None (Dummy)", "", "")
assert(backend, "no Dummy backend")
backend:set_device_name("Sine Sweep Swell")
local session_dir = work .. "/session-" .. format

if phase == "create" then
	assert(create_session(session_dir, "corvane", 48000), "could not create the session")
	check(Session:nominal_sample_rate() == 48000, "session at 48 kHz (" .. Session:nominal_sample_rate() .. ")")

	local track_lists = {}
	local function stereo_track(name)
		-- front() refers into the list: keep the list alive.
		local list = Session:new_audio_track(2, 2, nil, 1, name, ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, false)
		track_lists[#track_lists + 1] = list
		local t = list:front()
		assert(not t:isnil(), "could not add the track " .. name)
		t:input():disconnect_all(nil)
		-- Silence while stopped: the plug-in settles before each bounce.
		t:monitoring_control():set_value(ARDOUR.MonitorChoice.MonitorDisk, PBD.GroupControlDisposition.NoGroup)
		t:rec_enable_control():set_value(1, PBD.GroupControlDisposition.NoGroup)
		return t
	end
	local main = stereo_track("Main")

	-- Record: three seconds of silence, in which a fresh instance's parameter glides settle
	-- as they did in this one, then three seconds of signal.
	Session:goto_start(false)
	Session:maybe_enable_record(false)
	Session:request_roll(ARDOUR.TransportRequestSource.TRS_UI)
	sleep(3)
	main:input():audio(0):connect("system:capture_1")
	main:input():audio(1):connect("system:capture_2")
	sleep(3)
	Session:request_stop(false, false, ARDOUR.TransportRequestSource.TRS_UI)
	sleep(1)
	Session:disable_record(false, true)
	for _, t in ipairs({ main }) do
		t:rec_enable_control():set_value(0, PBD.GroupControlDisposition.NoGroup)
		t:input():disconnect_all(nil)
	end
	local recorded = first_region(main)
	assert(recorded, "nothing was recorded")
	-- The region's own fades would shape what reaches the plug-in.
	recorded:to_audioregion():set_fade_in_active(false)
	recorded:to_audioregion():set_fade_out_active(false)
	write_wav(work .. "/input.wav", region_channels(recorded))

	-- Scan results and insertion. Ardour's plug-in selector files the plug-in by its category.
	local info = plugin_info()
	local category = format == "LV2" and "Compressor Plugin" or "Fx|Dynamics"
	check(info.category == category, "filed as " .. category .. " (" .. info.category .. ")")
	local proc = new_instance(info)
	check(main:add_processor_by_index(proc, 0, nil, true) == 0, "inserted on the stereo track")
	local insert = proc:to_plugininsert()
	local plugin = insert:plugin(0)
	print(string.format("pins: %d in, %d out, side chain %s", insert:input_streams():n_audio(),
	                    insert:output_streams():n_audio(), tostring(insert:has_sidechain())))
	local kinds, names = {}, {}
	for i = 0, insert:natural_input_streams():n_audio() - 1 do
		local port = plugin:describe_io_port(ARDOUR.DataType("audio"), true, i)
		kinds[#kinds + 1] = port.is_sidechain and "side chain" or "main"
		names[#names + 1] = port.name
	end
	check(table.concat(kinds, ", ") == "main, main, side chain, side chain",
	      "input pins " .. table.concat(names, ", ") .. ": " .. table.concat(kinds, ", "))
	wait_for_blocks()

	-- Parameters and meter as Ardour shows them.
	local parameters, order = parameters_of(insert)
	print("parameters after insertion:")
	for _, name in ipairs(order) do
		print("  " .. describe(name, parameters[name]))
	end
	for _, name in ipairs(order) do
		local p = parameters[name]
		if name ~= "Gain Reduction" and name ~= "Bypass" and name ~= "Enabled" and name ~= "Free Wheeling" then
			check_shown(math.abs(p.control:get_value() - p.desc.normal) < 1e-6,
			      string.format("%s: Ardour shows the plug-in's default %g (shows %g)", name, p.desc.normal, p.control:get_value()))
		end
	end
	if format == "LV2" then
		meter_value(insert, parameters)
		print("known (Ardour 7.3 reads no patch:readable LV2 property): the LV2 meter is not shown")
		-- Choices take their index; Ardour 7.3 reads neither lv2:enumeration nor scale
		-- points on LV2 properties, so it shows no labels.
		for name, count in pairs({ Detector = 4, ["Meter Switch"] = 3 }) do
			local d = parameters[name].desc
			check(d.lower == 0 and d.upper == count - 1, string.format("%s: a range of choice indices (%g..%g)", name, d.lower, d.upper))
			if not d.enumeration then
				print("known (Ardour 7.3 with LV2 properties): " .. name .. " shows no choice labels")
			end
		end
	else
		check(meter_value(insert, parameters) ~= nil, "the gain reduction meter is there: " .. tostring(meter_value(insert, parameters)))
	end

	-- Programs.
	-- Programs: Ardour lists LV2 presets without an instance, VST3 programs only through one.
	local listed = {}
	for preset in info:get_presets(false):iter() do listed[#listed + 1] = preset.label end
	print("programs listed: " .. table.concat(listed, "; "))
	local found = 0
	for name in assert(os.getenv("CORVANE_PROGRAMS")):gmatch("[^;]+") do
		local preset = plugin:preset_by_label(name)
		if preset and preset.valid then found = found + 1 else print("missing program: " .. name) end
	end
	check(found == 15, "the plug-in offers the 15 factory programs (" .. found .. ")")

	-- A factory program, then two parameters.
	local preset = plugin:preset_by_label(program)
	assert(preset and preset.valid, "no program " .. program)
	check(plugin:load_preset(preset), "loaded " .. program)
	wait_for_blocks()
	for name, value in pairs(settings) do
		parameters[name].control:set_value(value, PBD.GroupControlDisposition.NoGroup)
	end
	parameters["Detector"].control:set_value(detector, PBD.GroupControlDisposition.NoGroup)
	wait_for_blocks()
	print("parameters after the program and the settings:")
	for _, name in ipairs(order) do
		print("  " .. describe(name, parameters[name]))
	end
	for name, value in pairs(settings) do
		check(math.abs(parameters[name].control:get_value() - value) < 1e-6, name .. " set")
	end
	check(math.abs(parameters["Detector"].control:get_value() - detector) < 1e-6, "Detector set")
	-- Two of the program's values that differ from the defaults and are not set above.
	check_shown(parameters["Knee"].control:get_value() ~= parameters["Knee"].desc.normal
	      or parameters["Attack"].control:get_value() ~= parameters["Attack"].desc.normal,
	      "Ardour shows the program's values")

	bounce(main, recorded, work .. "/" .. format .. "-create.wav")
	if format == "VST3" then
		check(meter_value(insert, parameters) > 0, "the meter moved: " .. meter_value(insert, parameters))
	end

	save_values(parameters, order, work .. "/" .. format .. "-create.values")
	check(Session:save_state("", false, false, false, false, false) == 0, "session saved")
	close_session()
elseif phase == "sidechain" then
	-- Three tracks play the Dummy backend's live input at once: "Key" into nothing but the
	-- side-chain input of the plug-in on "Keyed"; "Unkeyed" has a side-chain input with
	-- nothing connected. With the external side chain on, a low threshold and an infinite
	-- ratio, "Keyed" must duck under Key's signal and "Unkeyed" pass its input unchanged.
	assert(create_session(session_dir .. "-sidechain", "corvane", 48000), "could not create the session")
	local track_lists, tracks = {}, {}
	for _, name in ipairs({ "Key", "Keyed", "Unkeyed" }) do
		local list = Session:new_audio_track(2, 2, nil, 1, name, ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, false)
		track_lists[#track_lists + 1] = list
		local t = list:front()
		t:input():disconnect_all(nil)
		t:input():audio(0):connect("system:capture_1")
		t:input():audio(1):connect("system:capture_2")
		t:monitoring_control():set_value(ARDOUR.MonitorChoice.MonitorInput, PBD.GroupControlDisposition.NoGroup)
		tracks[name] = t
	end
	tracks.Key:output():disconnect_all(nil)

	local info = plugin_info()
	local keyed = {}
	for _, name in ipairs({ "Keyed", "Unkeyed" }) do
		local proc = new_instance(info)
		check(tracks[name]:add_processor_by_index(proc, 0, nil, true) == 0, name .. ": inserted")
		check(tracks[name]:add_sidechain(proc), name .. ": side-chain input added")
		local insert = proc:to_plugininsert()
		local parameters = parameters_of(insert)
		-- Plain values (the LV2's) and normalised ones (the VST3's) agree for these.
		local values = { Power = 1, ["Ext SC"] = 1, Threshold = 0, Ratio = 1, Knee = 1, Attack = 0, Release = 0, Mix = 1 }
		for parameter, value in pairs(values) do
			parameters[parameter].control:set_value(value, PBD.GroupControlDisposition.NoGroup)
		end
		keyed[name] = insert
	end

	local sidechain = keyed.Keyed:sidechain_input()
	check(sidechain:n_ports():n_audio() == 2, "the side-chain input has 2 ports (" .. sidechain:n_ports():n_audio() .. ")")
	for c = 0, math.min(sidechain:n_ports():n_audio(), 2) - 1 do
		check(sidechain:audio(c):connect(tracks.Key:output():audio(c):name()) == 0,
		      "Key's output " .. (c + 1) .. " feeds " .. sidechain:audio(c):name())
	end
	local map = keyed.Keyed:input_map(0)
	local audio = ARDOUR.DataType("audio")
	print(string.format("Keyed: input map %d %d %d %d", map:get(audio, 0), map:get(audio, 1), map:get(audio, 2), map:get(audio, 3)))

	sleep(1)
	for _, t in pairs(tracks) do t:peak_meter():reset_max() end
	sleep(2)
	local peak = {}
	for name, t in pairs(tracks) do
		local meter = t:peak_meter()
		peak[name] = math.max(meter:meter_level(0, ARDOUR.MeterType.MeterMaxPeak), meter:meter_level(1, ARDOUR.MeterType.MeterMaxPeak))
		print(string.format("%-8s peak %.2f dBFS", name, peak[name]))
	end
	check(peak.Key > -20, "the input plays")
	check(peak.Keyed < peak.Key - 20, string.format("Keyed ducks by %.1f dB under Key's signal", peak.Key - peak.Keyed))
	check(math.abs(peak.Unkeyed - peak.Key) < 0.5, string.format("Unkeyed, silent side chain, passes its input (%.2f dB)", peak.Unkeyed - peak.Key))
	close_session()
else
	assert(load_session(session_dir, "corvane"), "could not open the session")
	local main = Session:route_by_name("Main"):to_track()
	local insert = main:nth_plugin(0):to_insert()
	assert(not insert:isnil(), "the plug-in is gone")
	wait_for_blocks()
	local parameters, order = parameters_of(insert)
	local saved = load_values(work .. "/" .. format .. "-create.values")
	print("parameters after reloading:")
	for _, name in ipairs(order) do
		print("  " .. describe(name, parameters[name]))
	end
	for _, name in ipairs(order) do
		if name ~= "Gain Reduction" then
			check_shown(math.abs(parameters[name].control:get_value() - saved[name]) < 1e-6,
			      string.format("%s came back: %g (saved %g)", name, parameters[name].control:get_value(), saved[name]))
		end
	end
	bounce(main, first_region(main), work .. "/" .. format .. "-reload.wav")
	close_session()
end

print(failures == 0 and (format .. " " .. phase .. ": passed") or (format .. " " .. phase .. ": " .. failures .. " failed"))
os.exit(failures == 0 and 0 or 1)
