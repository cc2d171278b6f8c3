-- The throw creator of the states editor: makeThrow(info, binds) returns the
-- states of a throw as text. info holds StateDef (the attempt's state number;
-- the throw uses it + 10, the thrown opponent + 20 and + 30), P1AnimStart,
-- P1Anim, P2Anim, XVelocity, YVelocity, BindCount (how many elements of
-- the throw animation hold the opponent), P1AnimElemCount (how many
-- elements the throw animation P1Anim has), P1AnimEndless (its last element
-- lasts for ever) and P1AnimStartElemCount and P1AnimStartEndless (the same
-- of P1AnimStart); binds lists, per element, X and Y of the opponent and its
-- SprPriority.
--
-- An AnimElem past the animation's last element never fires, and an
-- opponent never released is held forever: binds past the last element
-- share it, and the release then comes when the animation ends. An
-- animation whose last element lasts for ever never ends (AnimTime stays
-- below 0): its states end as that element begins.

local function section(lines, title)
    lines[#lines + 1] = ""
    lines[#lines + 1] = "[" .. title .. "]"
end

local function line(lines, key, value)
    lines[#lines + 1] = key .. " = " .. tostring(value)
end

-- A bind offset as the dialog shows it: three decimals at most, no trailing
-- zeros, never an exponent (a drag can leave 1e-14 where 0 was meant).
local function decimal(value)
    local text = string.format("%.3f", value):gsub("0+$", ""):gsub("%.$", "")
    if text == "-0" then
        return "0"
    end
    return text
end

-- The trigger of an animation's end.
local function animationEnd(elements, endless)
    if endless and elements and elements > 0 then
        return "AnimElem = " .. elements
    end
    return "AnimTime = 0"
end

function makeThrow(info, binds)
    local attempt = info.StateDef
    local throw, held, thrown = attempt + 10, attempt + 20, attempt + 30
    local count = math.min(info.BindCount, #binds)
    -- Without the element count, the elements are taken to go on past the binds.
    local elements = math.max(1, info.P1AnimElemCount or (count + 1))
    local throwEnd = animationEnd(info.P1AnimElemCount, info.P1AnimEndless)
    local release = throwEnd
    if count < elements then
        release = "AnimElem = " .. (count + 1)
    end
    local out = { "; " .. translate("Throw") }

    section(out, "Statedef " .. attempt)
    line(out, "type", "S")
    line(out, "movetype", "A")
    line(out, "physics", "S")
    line(out, "anim", info.P1AnimStart)
    line(out, "ctrl", 0)
    line(out, "velset", "0,0")
    section(out, "State " .. attempt .. ", Grab")
    line(out, "type", "HitDef")
    line(out, "trigger1", "Time = 0")
    line(out, "attr", "S, NT")
    line(out, "hitflag", "M-")
    line(out, "priority", "1, Miss")
    line(out, "sparkno", -1)
    line(out, "guard.dist", 0)
    line(out, "p1facing", 1)
    line(out, "p2facing", 1)
    line(out, "p1stateno", throw)
    line(out, "p2stateno", held)
    line(out, "fall", 1)
    section(out, "State " .. attempt .. ", Missed")
    line(out, "type", "ChangeState")
    line(out, "trigger1", animationEnd(info.P1AnimStartElemCount, info.P1AnimStartEndless))
    line(out, "value", 0)
    line(out, "ctrl", 1)

    section(out, "Statedef " .. throw)
    line(out, "type", "S")
    line(out, "movetype", "A")
    line(out, "physics", "N")
    line(out, "anim", info.P1Anim)
    line(out, "ctrl", 0)
    line(out, "velset", "0,0")
    for i = 1, count do
        local b = binds[i]
        local element = "AnimElem = " .. math.min(i, elements)
        section(out, "State " .. throw .. ", Bind " .. i)
        line(out, "type", "TargetBind")
        line(out, "trigger1", element)
        line(out, "pos", decimal(b.X) .. ", " .. decimal(b.Y))
        line(out, "time", 1)
        section(out, "State " .. throw .. ", Priority " .. i)
        line(out, "type", "SprPriority")
        line(out, "trigger1", element)
        line(out, "value", b.SprPriority)
    end
    section(out, "State " .. throw .. ", Release")
    line(out, "type", "TargetVelSet")
    line(out, "trigger1", release)
    line(out, "x", info.XVelocity)
    line(out, "y", info.YVelocity)
    section(out, "State " .. throw .. ", Thrown")
    line(out, "type", "TargetState")
    line(out, "trigger1", release)
    line(out, "value", thrown)
    section(out, "State " .. throw .. ", End")
    line(out, "type", "ChangeState")
    line(out, "trigger1", throwEnd)
    line(out, "value", 0)
    line(out, "ctrl", 1)

    section(out, "Statedef " .. held)
    line(out, "type", "A")
    line(out, "movetype", "H")
    line(out, "physics", "N")
    line(out, "velset", "0,0")
    section(out, "State " .. held .. ", Anim")
    line(out, "type", "ChangeAnim2")
    line(out, "trigger1", "Time = 0")
    line(out, "value", info.P2Anim)

    section(out, "Statedef " .. thrown)
    line(out, "type", "A")
    line(out, "movetype", "H")
    line(out, "physics", "N")
    section(out, "State " .. thrown .. ", Gravity")
    line(out, "type", "VelAdd")
    line(out, "trigger1", 1)
    line(out, "y", ".45")
    section(out, "State " .. thrown .. ", Landing")
    line(out, "type", "SelfState")
    line(out, "trigger1", "Vel Y > 0 && Pos Y >= 0")
    line(out, "value", 5100)

    return table.concat(out, "\n") .. "\n"
end
